#pragma once

#include "engine/dm/binary_view.h"
#include "engine/geometry/quad.h"

#include <optional>

// Moving the edges of an outline onto those of a symbol. Edge i runs from corner i to the next. All lengths are pixels.

namespace skaldo::dm {

/** Moves every edge inward, or outward for a negative distance, in the outline's own perspective. */
Quad shrinkPointsM(const Quad& outline, float distance);

/** Whether any sample on the segment is dark. */
bool containsBlackPointAngled(const BinaryView& image, TQPointF a, TQPointF b);

/** Lays every edge one step outside the dark modules, moving its ends by about maxDistance at most. */
std::optional<Quad> expandPoints(const BinaryView& image, Quad outline, float maxDistance, float step);

/** Moves both ends of every edge out of the dark, and takes the crossings of the new edges as corners. */
std::optional<Quad> expandEdgeByEdge(const BinaryView& image, const Quad& outline, float step);

} // namespace skaldo::dm
