#pragma once

#include "engine/dm/binary_view.h"

#include <vector>

namespace skaldo::dm {

/**
 * The changes of colour on the way from a to b, with those that blur has swallowed in an otherwise regular track.
 * 0 when one colour hardly occurs; -1 for a segment of unusable length.
 */
int transitionsBetweenF(const BinaryView& image, TQPointF a, TQPointF b);

/** The centre of every module of a clock track, from the one at a to the one at b. Empty when there are fewer than 5.
 */
std::vector<TQPointF> traceClockTrack(const BinaryView& image, TQPointF a, TQPointF b);

} // namespace skaldo::dm
