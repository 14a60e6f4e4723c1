/*
 * Computes the minimum and maximum over small square windows and combines them into maps that are
 * darker where local contrast is higher. One sliding-window routine serves each filter; the size,
 * the anchor and the pick function decide which pixels are covered and which extreme is kept. It
 * returns a new image, so callers can write to their own source afterwards.
 */
#include "engine/image/min_max.h"

#include "engine/image/pixel_loops.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace skaldo {
namespace {

constexpr int kBlockSide = 4;
constexpr int kNeighbourhoodSide = 3;

constexpr auto kDarker = [](std::uint8_t a, std::uint8_t b) { return a < b ? a : b; };
constexpr auto kLighter = [](std::uint8_t a, std::uint8_t b) { return a < b ? b : a; };

/** What pick keeps of the square window around each pixel. The anchor is the pixel's place in its window. */
template <int Side, typename Pick>
GrayImage windowExtremes(const GrayView& image, PointI anchor, Pick pick)
{
    const int width = image.width();
    GrayImage result(width, image.height());
    // An empty image must leave here: below, the clamp needs a last row and the padding a last
    // column.
    if (result.empty())
        return result;

    std::vector<std::uint8_t> padded(width + Side - 1);
    const std::uint8_t* window = padded.data();
    // Image column x lies at padded[anchor.x + x], so window[x] is the leftmost column of the
    // window around x.
    std::uint8_t* columns = padded.data() + anchor.x;
    for (int y = 0; y < image.height(); ++y) {
        std::array<const std::uint8_t*, Side> rows;
        // Rows beyond the edge repeat the nearest one. The window already contains that row, so
        // the extreme does not change.
        for (int k = 0; k < Side; ++k)
            rows[k] = image.row(std::clamp(y - anchor.y + k, 0, image.height() - 1)).data();
        for (int x = 0; x < width; ++x) {
            std::uint8_t extreme = rows[0][x];
            for (int k = 1; k < Side; ++k)
                extreme = pick(extreme, rows[k][x]);
            columns[x] = extreme;
        }
        std::fill_n(padded.begin(), anchor.x, columns[0]);
        // With side 4 and anchor 0, the column values 9 5 7 3 become 9 5 7 3 3 3 3, and the
        // minimum at x = 2 is 3.
        std::fill(padded.begin() + anchor.x + width, padded.end(), columns[width - 1]);

        const auto out = result.row(y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t extreme = window[x];
            for (int k = 1; k < Side; ++k)
                extreme = pick(extreme, window[x + k]);
            out[x] = extreme;
        }
    }
    return result;
}

} // namespace

MaxMinPlanes TQ_filterMaxMinAll(const GrayView& image)
{
    constexpr PointI kTopLeft{0, 0};
    MaxMinPlanes planes{windowExtremes<kBlockSide>(image, kTopLeft, kDarker),
                        windowExtremes<kBlockSide>(image, kTopLeft, kLighter),
                        GrayImage(image.width(), image.height())};
    TQ_filterMaxMinMix(planes.minimum, planes.maximum, planes.mix);
    return planes;
}

void TQ_filterMaxMinMix(const GrayView& minimum, const GrayView& maximum, const MutableGrayView& target)
{
    // Each half is truncated separately: 101 and 102 give 127 + 50 - 51 = 126, where the Contrast
    // mode's single division gives 127.
    combinePixels(minimum, maximum, target,
                  [](std::uint8_t low, std::uint8_t high) { return kWhite / 2 + low / 2 - high / 2; });
}

void TQ_filterMaxMin(const GrayView& source, const MutableGrayView& target, MaxMinMode mode)
{
    constexpr PointI kTopRight{kBlockSide - 1, 0};
    constexpr PointI kCenter{1, 1};
    switch (mode) {
    case MaxMinMode::Minimum: copyPixels(windowExtremes<kBlockSide>(source, kTopRight, kDarker), target); break;
    case MaxMinMode::Maximum: copyPixels(windowExtremes<kBlockSide>(source, kTopRight, kLighter), target); break;
    case MaxMinMode::Contrast:
        // Both extremes are complete before the first write to the target.
        combinePixels(windowExtremes<kNeighbourhoodSide>(source, kCenter, kDarker),
                      windowExtremes<kNeighbourhoodSide>(source, kCenter, kLighter), target,
                      [](std::uint8_t low, std::uint8_t high) { return (kWhite + low - high) / 2; });
        break;
    }
}

} // namespace skaldo
