#pragma once

#include "engine/geometry/point.h"
#include "engine/geometry/rect.h"

#include <array>
#include <span>

namespace skaldo {

/** Four corners in order around the shape. Its width runs from the first to the second. */
using Quad = std::array<TQPointF, 4>;

/** Clockwise from the top left. */
constexpr Quad cornersOf(const TQRectF& rect)
{
    return {
        {{rect.left, rect.top}, {rect.right(), rect.top}, {rect.right(), rect.bottom()}, {rect.left, rect.bottom()}}};
}

constexpr Quad translated(const Quad& quad, TQPointF offset)
{
    return {quad[0] + offset, quad[1] + offset, quad[2] + offset, quad[3] + offset};
}

constexpr Quad scaled(const Quad& quad, float factor)
{
    return {quad[0] * factor, quad[1] * factor, quad[2] * factor, quad[3] * factor};
}

constexpr TQPointF centerOf(const Quad& quad)
{
    return midpoint(midpoint(quad[0], quad[1]), midpoint(quad[2], quad[3]));
}

inline float meanWidth(const Quad& quad)
{
    return (distanceF(quad[0], quad[1]) + distanceF(quad[2], quad[3])) / 2;
}

inline float meanHeight(const Quad& quad)
{
    return (distanceF(quad[0], quad[3]) + distanceF(quad[1], quad[2])) / 2;
}

/** Whether the point lies inside the polygon, by the crossing number. */
bool pnpoly(std::span<const TQPointF> polygon, TQPointF p);

bool TQ_PointInTriangle(TQPointF p, TQPointF a, TQPointF b, TQPointF c);
bool TQ_PointInQuad(TQPointF p, const Quad& quad);

/** Whether two quadrilaterals have a point in common. */
bool touches(const Quad& a, const Quad& b);

/** Degrees by which the corners together differ from right angles: 0 for a clockwise rectangle, 720 for the reverse. */
float TQ_calculateSkew(const Quad& quad);

} // namespace skaldo
