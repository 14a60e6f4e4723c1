/*
 * Measures the darkest and lightest grey levels and stretches the levels between them over the
 * full scale. The balancing functions first scan the whole image for its range, then map each
 * pixel through one fixed-point gain; getThreshold uses the range alone.
 */
#include "engine/image/levels.h"

#include "engine/image/pixel_loops.h"

#include <cstddef>

namespace skaldo {
namespace {

/** Maps a pixel to (pixel - darkest) * 256 / contrast. The target may be the source. */
void stretchLevels(const GrayView& source, const MutableGrayView& target, GrayRange range)
{
    // The gain has 16 fractional bits and is rounded up, which makes the product exact for every pixel. It is applied a
    // byte at a time.
    const int contrast = std::max(range.contrast(), 1);
    // For a contrast of 100 the gain is 167773, split into whole 2, high 143 and low 93. A pixel
    // 50 above the darkest gets carry 18, fraction 28 and the result 2 * 50 + 28 = 128.
    const int gain = ((256 << 16) + contrast - 1) / contrast;
    const int whole = gain >> 16;
    const int high = (gain >> 8) & 0xFF;
    const int low = gain & 0xFF;

    for (int y = 0; y < source.height(); ++y) {
        const auto in = source.row(y);
        const auto out = target.row(y);
        for (std::size_t x = 0; x < in.size(); ++x) {
            const int above = in[x] - range.darkest;
            const auto carry = static_cast<std::uint16_t>(above * low) >> 8;
            const auto fraction = static_cast<std::uint16_t>(above * high + carry) >> 8;
            // The lightest pixel comes to 256, one more than a byte holds, so the clamp is needed.
            out[x] = clampToPixel(static_cast<std::int16_t>(above * whole + fraction));
        }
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
    // Once black and white have both been seen, no further row can widen the range.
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
    // At full contrast the mapping would return each level unchanged, so the pass is skipped.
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
