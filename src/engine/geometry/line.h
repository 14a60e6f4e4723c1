#pragma once

#include "engine/geometry/point.h"

#include <optional>

namespace skaldo {

/** Where the line through a1 and a2 meets the line through b1 and b2; nothing for parallel or degenerate lines. */
std::optional<TQPointF> lineIntersection(TQPointF a1, TQPointF a2, TQPointF b1, TQPointF b2);

/** Where two segments cross. Sharing an end point is not crossing. */
std::optional<TQPointF> lineSegmentIntersection(TQPointF a1, TQPointF a2, TQPointF b1, TQPointF b2);

/** The distance from p to the nearest point of the segment from a to b. */
float TQB_getPointDistanceFromLine(TQPointF p, TQPointF a, TQPointF b);

/** The distance from p to the line through a and b, however far beyond them; from a when the two coincide. */
float distanceFromLineThrough(TQPointF p, TQPointF a, TQPointF b);

} // namespace skaldo
