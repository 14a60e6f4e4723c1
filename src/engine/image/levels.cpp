#include "engine/image/levels.h"

#include "engine/image/pixel_loops.h"

namespace skaldo {
namespace {

/** Maps a pixel to (pixel - darkest) * 256 / contrast. The target may be the source. */
void stretchLevels(const GrayView& source, const MutableGrayView& target, GrayRange range)
{
    // In 16.16 fixed point, rounded up, which makes the product exact for every pixel.
    const int contrast = range.contrast();
    const int scale = contrast > 0 ? ((256 << 16) + contrast - 1) / contrast : 0;
    const auto whole = static_cast<std::uint16_t>(scale >> 16);
    const auto fraction = static_cast<std::uint16_t>(scale);

    for (int y = 0; y < source.height(); ++y) {
        std::ranges::transform(source.row(y), target.row(y).begin(), [=](std::uint8_t pixel) {
            const auto above = static_cast<std::uint8_t>(pixel - range.darkest);
            return clampToPixel(static_cast<std::int16_t>(above * whole + multiplyHigh(above, fraction)));
        });
    }
}

} // namespace

GrayRange grayRange(std::span<const std::uint8_t> pixels)
{
    std::uint8_t darkest = kWhite;
    std::uint8_t lightest = kBlack;
    for (const std::uint8_t pixel : pixels) {
        darkest = std::min(darkest, pixel);
        lightest = std::max(lightest, pixel);
    }
    return {darkest, lightest};
}

GrayRange grayRange(const GrayView& image)
{
    GrayRange range;
    for (int y = 0; y < image.height() && range.contrast() < kWhite; ++y)
        range.include(grayRange(image.row(y)));
    return range;
}

int getThreshold(const GrayView& image, const RectI& area)
{
    return grayRange(image.cropped(area)).middle();
}

void autoWB(const MutableGrayView& image)
{
    const GrayRange range = grayRange(image);
    if (range.contrast() < kWhite)
        stretchLevels(image, image, range);
}

void autoWB(std::span<std::uint8_t> pixels)
{
    autoWB(MutableGrayView(pixels.data(), static_cast<int>(pixels.size()), 1));
}

GrayImage whiteBalanced(const GrayView& image)
{
    GrayImage balanced(image.width(), image.height());
    stretchLevels(image, balanced, grayRange(image));
    return balanced;
}

} // namespace skaldo
