/*
 * Shrinks images by averaging or summing groups of pixels, and extracts single rows. Most
 * reductions work on height alone and keep the width, taking the crop as a view first so that no
 * pixels are copied for it. Rows that do not fill a last group are dropped.
 */
#include "engine/image/resample.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace skaldo {
namespace {

template <int RowCount>
GrayImage meansOfRows(const GrayView& image)
{
    const int width = image.width();
    const std::ptrdiff_t stride = image.stride();
    GrayImage reduced(width, image.height() / RowCount);
    for (int y = 0; y < reduced.height(); ++y) {
        const std::uint8_t* in = image.row(y * RowCount).data();
        const auto out = reduced.row(y);
        for (int x = 0; x < width; ++x) {
            // Sixteen bits suffice: eight white rows add up to 2040.
            std::uint16_t sum = 0;
            for (int k = 0; k < RowCount; ++k)
                sum += in[k * stride + x];
            out[x] = static_cast<std::uint8_t>(sum / RowCount);
        }
    }
    return reduced;
}

// Sums in int because the row count is open; it must not be zero, as it divides the height.
Plane<int> sumsOfRows(const GrayView& image, int rowCount)
{
    Plane<int> sums(image.width(), image.height() / rowCount, 0);
    for (int y = 0; y < sums.height() * rowCount; ++y) {
        const auto out = sums.row(y / rowCount);
        std::ranges::transform(out, image.row(y), out.begin(), std::plus{});
    }
    return sums;
}

} // namespace

GrayImage TQ_ScaleDown2X(const GrayView& image)
{
    GrayImage half(image.width() / 2, image.height() / 2);
    for (int y = 0; y < half.height(); ++y) {
        const auto upper = image.row(2 * y);
        const auto lower = image.row(2 * y + 1);
        const auto out = half.row(y);
        // Quartering before adding keeps the sum within a byte but loses the remainders: four
        // pixels of 255 give 252, and four of 3 give 0.
        for (std::size_t x = 0; x < out.size(); ++x)
            out[x] = (upper[2 * x] >> 2) + (upper[2 * x + 1] >> 2) + (lower[2 * x] >> 2) + (lower[2 * x + 1] >> 2);
    }
    return half;
}

GrayImage resizeH2Crop(const GrayView& image, const RectI& crop)
{
    return meansOfRows<2>(image.cropped(crop));
}

GrayImage resizeH4Crop(const GrayView& image, const RectI& crop)
{
    return meansOfRows<4>(image.cropped(crop));
}

GrayImage resizeH8Crop(const GrayView& image, const RectI& crop)
{
    return meansOfRows<8>(image.cropped(crop));
}

GrayImage resizeH4(const GrayView& image)
{
    return meansOfRows<4>(image);
}

// Stretches the sums so that the darkest becomes 255 and the lightest 0, whichever way the flag is
// set. The flag selects the end from which distances are measured, which affects rounding, and a
// flat crop: 255 with it, 0 without.
GrayImage resizeHnCrop(const GrayView& image, const RectI& crop, int rowCount, bool invert)
{
    const Plane<int> sums = sumsOfRows(image.cropped(crop), rowCount);
    GrayImage reduced(sums.width(), sums.height());
    if (reduced.empty())
        return reduced;

    // Taking the extremes requires at least one sum, hence the return above.
    const std::ranges::minmax_result<int> extremes = std::ranges::minmax(sums.pixels());
    const float perLevel = static_cast<float>(std::max(extremes.max - extremes.min, 1)) / (kWhite + 1);
    std::ranges::transform(sums.pixels(), reduced.pixels().begin(), [&](int sum) {
        const int distance = invert ? sum - extremes.min : extremes.max - sum;
        // With sums from 100 to 612 a level is 2 wide, so 356 gives level 128. The farthest sum
        // reaches 256 and is capped.
        const int level = std::min<int>(toInt(static_cast<float>(distance) / perLevel), kWhite);
        return static_cast<std::uint8_t>(invert ? kWhite - level : level);
    });
    return reduced;
}

// The caller provides room for a full row, in memory apart from the image: smoothing reads the
// original neighbours.
void getRowNoAlloc(const GrayView& image, std::span<std::uint8_t> out, int y, RowMode mode)
{
    const auto in = image.row(y);
    std::ranges::copy(in, out.begin());
    if (mode == RowMode::Smooth) {
        // The end pixels keep their copied values. Writing x + 1 on the left avoids unsigned
        // wraparound for an empty row.
        for (std::size_t x = 1; x + 1 < in.size(); ++x)
            out[x] = (in[x - 1] >> 2) + (in[x] >> 1) + (in[x + 1] >> 2);
    }
}

std::vector<std::uint8_t> getRow(const GrayView& image, int y, RowMode mode)
{
    std::vector<std::uint8_t> row(image.width());
    getRowNoAlloc(image, row, y, mode);
    return row;
}

} // namespace skaldo
