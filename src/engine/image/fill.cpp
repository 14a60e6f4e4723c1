/*
 * Paints solid triangles row by row, and quadrilaterals as two of them. For each row the triangle
 * code finds where two edges cross it, then fills the span between them after clipping it to a
 * writable frame.
 */
#include "engine/image/fill.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace skaldo {
namespace {

/** Where the edge leaves row y, which lies in [from.y, to.y). */
float edgeX(PointI from, PointI to, int y)
{
    const float slope = static_cast<float>(to.x - from.x) / static_cast<float>(to.y - from.y);
    // Measured at the row's lower boundary, hence y + 1: an edge from (10, 10) to (20, 20) gives
    // 15 for row 14.
    return static_cast<float>(from.x) + slope * static_cast<float>(y + 1 - from.y);
}

} // namespace

void TQB_fillTriangle(const MutableGrayView& image, std::uint8_t value, PointI a, PointI b, PointI c)
{
    std::array corners{a, b, c};
    std::ranges::sort(corners, {}, &PointI::y);
    const auto [top, middle, bottom] = corners;

    const RectI writable{1, 2, image.width() - 2, image.height() - 3};
    for (int y = std::max(top.y, writable.top); y < std::min(bottom.y, writable.bottom()); ++y) {
        const float longEdge = edgeX(top, bottom, y);
        // The loop ends before bottom.y, so the edge chosen here spans at least one row and edgeX
        // does not divide by zero.
        const float shortEdge = y < middle.y ? edgeX(top, middle, y) : edgeX(middle, bottom, y);
        const int first = std::max(toInt(std::min(longEdge, shortEdge)), writable.left);
        const int end = std::min(toInt(std::max(longEdge, shortEdge)) + 1, writable.right());
        if (first < end && longEdge != shortEdge)
            std::ranges::fill(image.row(y).subspan(first, end - first), value);
    }
}

void TQB_fillRect(const MutableGrayView& image, std::uint8_t value, const Quad& quad)
{
    if (!std::ranges::all_of(quad, [](TQPointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
        return;

    TQB_fillTriangle(image, value, toPointI(quad[0]), toPointI(quad[1]), toPointI(quad[2]));
    TQB_fillTriangle(image, value, toPointI(quad[0]), toPointI(quad[2]), toPointI(quad[3]));
}

} // namespace skaldo
