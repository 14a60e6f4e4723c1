#include "engine/geometry/quad.h"

#include "engine/geometry/line.h"

#include <algorithm>
#include <cmath>

namespace skaldo {

bool pnpoly(std::span<const TQPointF> polygon, TQPointF p)
{
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const TQPointF to = polygon[i];
        const TQPointF from = i == 0 ? polygon.back() : polygon[i - 1];
        if ((to.y > p.y) != (from.y > p.y) && p.x < to.x + (p.y - to.y) * (from.x - to.x) / (from.y - to.y))
            inside = !inside;
    }
    return inside;
}

bool TQ_PointInTriangle(TQPointF p, TQPointF a, TQPointF b, TQPointF c)
{
    const std::array sides{cross(p - b, a - b), cross(p - c, b - c), cross(p - a, c - a)};
    return std::ranges::all_of(sides, [](float side) { return side < 0; }) ||
           std::ranges::all_of(sides, [](float side) { return side >= 0; });
}

bool TQ_PointInQuad(TQPointF p, const Quad& quad)
{
    // The crossing number covers the shared diagonal, which each triangle may leave to the other.
    return TQ_PointInTriangle(p, quad[0], quad[1], quad[2]) || TQ_PointInTriangle(p, quad[0], quad[2], quad[3]) ||
           pnpoly(quad, p);
}

bool touches(const Quad& a, const Quad& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Not by triangles: a quadrilateral without area would contain every point in line with it.
        if (pnpoly(b, a[i]) || pnpoly(a, b[i]))
            return true;
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (lineSegmentIntersection(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()]))
                return true;
        }
    }
    return false;
}

float TQ_calculateSkew(const Quad& quad)
{
    const auto direction = [&](std::size_t side) {
        const TQPointF backwards = quad[side % quad.size()] - quad[(side + 1) % quad.size()];
        return toDegrees(std::atan2(backwards.x, -backwards.y));
    };

    float skew = 0;
    for (std::size_t side = 0; side < quad.size(); ++side) {
        const float turn = direction(side + 1) - direction(side);
        skew += std::abs((turn < 0 ? turn + 360 : turn) - 90);
    }
    return skew;
}

} // namespace skaldo
