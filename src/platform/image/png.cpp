/*
 * Reads and writes PNG files with libpng's simplified interface, and converts between the straight
 * alpha of PNG and the premultiplied alpha of Bgra32 images. Decoding checks the end chunk and the
 * size before it allocates pixels, lets libpng deliver grey or BGRA, and then multiplies the
 * colours by alpha. Encoding divides them again in a copy, since the pixels of an image are const.
 * PngImage frees libpng's state on every way out.
 */
#include "platform/bytes.h"
#include "platform/image/codecs.h"
#include "platform/image/pixels.h"

#include <png.h>

#include <algorithm>

namespace skaldo {
namespace {

constexpr std::string_view kEndChunk = "IEND\xAE\x42\x60\x82";
// Deflate expands a byte to at most 1032, and a pixel takes at least one bit.
constexpr std::uint64_t kMaxPixelsPerFileByte = 1032 * 8;

constexpr std::size_t kColorChannels = 3;
constexpr unsigned kOpaque = 255;

struct PngImage : png_image {
    // libpng refuses a struct without the right version. The other fields become zero, so
    // png_image_free has nothing to do if reading never began.
    PngImage() : png_image{.version = PNG_IMAGE_VERSION} {}
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    ~PngImage() { png_image_free(this); }
};

/** Replaces each colour of the pixels that are not opaque with `convert(colour, alpha)`. */
template <typename Convert>
void convertTranslucent(std::span<std::uint8_t> bgra, Convert convert)
{
    // Moves on by one pixel of four bytes, so the length must be a multiple of four.
    for (; !bgra.empty(); bgra = bgra.subspan(kColorChannels + 1)) {
        const unsigned alpha = bgra[kColorChannels];
        if (alpha == kOpaque)
            continue;
        for (auto& color : bgra.first(kColorChannels))
            color = static_cast<std::uint8_t>(convert(color, alpha));
    }
}

unsigned premultiplied(unsigned color, unsigned alpha)
{
    // Half the divisor is added to round to the nearest: 200 at alpha 128 gives 25727 / 255 = 100.
    return (color * alpha + kOpaque / 2) / kOpaque;
}

unsigned straight(unsigned color, unsigned alpha)
{
    // At alpha 0 the colour is lost, and dividing would fail. 100 at alpha 128 gives 25564 / 128 =
    // 199, so a round trip from 200 can be off by a little. A colour above its alpha, such as 200
    // at 100, would give 510 and is held at 255.
    return alpha == 0 ? 0 : std::min((color * kOpaque + alpha / 2) / alpha, kOpaque);
}

} // namespace

Image decodePng(std::span<const std::uint8_t> file)
{
    PngImage png;
    // libpng stops at the last row, and would not notice that the file has no end.
    if (asChars(file).rfind(kEndChunk) == std::string_view::npos ||
        !png_image_begin_read_from_memory(&png, file.data(), file.size()))
        return {};
    // Two 32-bit sides are multiplied in 64 bits, so the product cannot wrap round.
    const std::uint64_t pixelCount = std::uint64_t{png.width} * png.height;
    if (!Image::isValidSize(png.width, png.height) || pixelCount > file.size() * kMaxPixelsPerFileByte)
        return {};

    // Until it is overwritten below, png.format describes the file; after that it tells libpng
    // what to deliver. Grey with alpha becomes BGRA, because Gray8 has no room for alpha.
    const bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const bool isGray = !hasAlpha && (png.format & PNG_FORMAT_FLAG_COLOR) == 0;
    png.format = isGray ? PNG_FORMAT_GRAY : PNG_FORMAT_BGRA;
    // Makes libpng take 16-bit files that do not state their gamma as sRGB instead of linear,
    // which would change their brightness.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;

    Pixels pixels(static_cast<int>(png.width), static_cast<int>(png.height),
                  isGray ? PixelFormat::Gray8 : PixelFormat::Bgra32);
    // The null background is enough because alpha is kept wherever the file has it, so nothing has
    // to be blended.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), pixels.stride(), nullptr))
        return {};
    if (hasAlpha)
        convertTranslucent({pixels.data(), PNG_IMAGE_SIZE(png)}, premultiplied);
    return std::move(pixels).toImage();
}

std::vector<std::uint8_t> encodePng(const Image& image)
{
    if (image.empty())
        return {};
    PngImage png;
    png.width = image.width();
    png.height = image.height();
    png.format = image.format() == PixelFormat::Gray8 ? PNG_FORMAT_GRAY : PNG_FORMAT_BGRA;
    // Favours speed over a small file.
    png.flags = PNG_IMAGE_FLAG_FAST;

    std::vector<std::uint8_t> pixels(image.pixels().begin(), image.pixels().end());
    if (image.format() == PixelFormat::Bgra32)
        convertTranslucent(pixels, straight);

    // An upper bound for the file. The write call replaces it with the true size, to which the
    // buffer is cut afterwards.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<std::uint8_t> file(size);
    // The second 0 is the row stride and means that rows follow each other without gaps.
    if (!png_image_write_to_memory(&png, file.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    file.resize(size);
    file.shrink_to_fit();
    return file;
}

} // namespace skaldo
