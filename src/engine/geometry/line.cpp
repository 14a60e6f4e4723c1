#include "engine/geometry/line.h"

#include <algorithm>
#include <cmath>

namespace skaldo {
namespace {

struct Crossing {
    TQPointF point;
    bool withinBothSegments;
};

// In double precision, because the sides of a symbol in perspective meet at very small angles.
std::optional<Crossing> findCrossing(TQPointF a1, TQPointF a2, TQPointF b1, TQPointF b2)
{
    if (a1 == a2 || b1 == b2)
        return std::nullopt;

    const double x = a1.x;
    const double y = a1.y;
    const double lengthA = std::hypot(a2.x - x, a2.y - y);
    const double cosine = (a2.x - x) / lengthA;
    const double sine = (a2.y - y) / lengthA;
    const auto along = [&](TQPointF p) { return (p.x - x) * cosine + (p.y - y) * sine; };
    const auto across = [&](TQPointF p) { return (p.y - y) * cosine - (p.x - x) * sine; };

    const double offset1 = across(b1);
    const double offset2 = across(b2);
    const double position = along(b2) + offset2 * (along(b1) - along(b2)) / (offset2 - offset1);
    if (!std::isfinite(position))
        return std::nullopt;

    return Crossing{{static_cast<float>(x + position * cosine), static_cast<float>(y + position * sine)},
                    (offset1 < 0) != (offset2 < 0) && position >= 0 && position <= lengthA};
}

} // namespace

std::optional<TQPointF> lineIntersection(TQPointF a1, TQPointF a2, TQPointF b1, TQPointF b2)
{
    const auto crossing = findCrossing(a1, a2, b1, b2);
    if (!crossing)
        return std::nullopt;
    return crossing->point;
}

std::optional<TQPointF> lineSegmentIntersection(TQPointF a1, TQPointF a2, TQPointF b1, TQPointF b2)
{
    if (a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2)
        return std::nullopt;

    const auto crossing = findCrossing(a1, a2, b1, b2);
    if (!crossing || !crossing->withinBothSegments)
        return std::nullopt;
    return crossing->point;
}

float TQB_getPointDistanceFromLine(TQPointF p, TQPointF a, TQPointF b)
{
    const TQPointF segment = b - a;
    const float lengthSquared = dot(segment, segment);
    const float fraction = lengthSquared > 0 ? std::clamp(dot(p - a, segment) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return distanceF(p, lerp(a, b, fraction));
}

float distanceFromLineThrough(TQPointF p, TQPointF a, TQPointF b)
{
    const float span = distanceF(a, b);
    return span > 0 ? std::abs(cross(p - a, b - a)) / span : distanceF(p, a);
}

} // namespace skaldo
