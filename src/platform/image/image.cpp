/*
 * Checks the size and the buffer when an image is made, and keeps the pixels only if both fit.
 * They are const and held by a shared pointer, so no copy of an image can change them for another.
 */
#include <skaldo/image.h>

#include <algorithm>

namespace skaldo {

bool Image::isValidSize(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

Image::Image(int width, int height, PixelFormat format, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), format_(format)
{
    // The buffer must match exactly: 2 x 2 pixels in Bgra32 need 16 bytes, no fewer and no more.
    if (isValidSize(width, height) && pixels.size() == static_cast<std::size_t>(width) * height * bytesPerPixel(format))
        pixels_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels));
}

std::span<const std::uint8_t> Image::pixels() const
{
    if (empty())
        return {};
    return *pixels_;
}

std::span<const std::uint8_t> Image::row(int y) const
{
    const auto length = static_cast<std::size_t>(bytesPerRow());
    // `y` must be a row of the image, since subspan does not check it.
    return pixels().subspan(y * length, length);
}

bool Image::operator==(const Image& other) const
{
    // The format needs no test of its own: at equal size, Gray8 and Bgra32 pixels differ in
    // length.
    return width() == other.width() && height() == other.height() && std::ranges::equal(pixels(), other.pixels());
}

} // namespace skaldo
