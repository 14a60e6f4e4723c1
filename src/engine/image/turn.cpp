/*
 * Turns grey images by 90 or 180 degrees into a new image; the clockwise turn is the transpose of
 * the image read from its last row up.
 */
#include "engine/image/turn.h"

#include <algorithm>

namespace skaldo {

GrayImage turnedClockwise(const GrayView& image)
{
    // Without rows there is no last one for the view to start from.
    if (image.empty())
        return {};
    // The negative stride makes the last row the first without copying. Rows ab, cd are seen as
    // cd, ab, whose transpose is ca, db: the clockwise turn.
    const GrayView bottomUp(image.row(image.height() - 1).data(), image.width(), image.height(), -image.stride());
    return g_rotate90cw(bottomUp);
}

GrayImage turnedUpsideDown(const GrayView& image)
{
    GrayImage turned(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::ranges::reverse_copy(image.row(y), turned.row(image.height() - 1 - y).begin());
    return turned;
}

GrayImage g_rotate90cw(const GrayView& image)
{
    // The rows of one band stay in the cache while its columns are read.
    constexpr int kBandHeight = 32;

    GrayImage transposed(image.height(), image.width());
    const GrayView source = image;
    for (int top = 0; top < source.height(); top += kBandHeight) {
        const int bottom = std::min(top + kBandHeight, source.height());
        for (int x = 0; x < source.width(); ++x) {
            const auto column = transposed.row(x);
            for (int y = top; y < bottom; ++y)
                column[y] = source(x, y);
        }
    }
    return transposed;
}

} // namespace skaldo
