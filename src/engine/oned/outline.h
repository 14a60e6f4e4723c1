#pragma once

#include "engine/geometry/quad.h"
#include "engine/oned/line_samples.h"

namespace skaldo {

/** The outline, still without height, of a symbol that a line crosses from its first bar to its last. */
constexpr Quad flatOutline(const Segment& extent)
{
    return {extent.start, extent.end, extent.end, extent.start};
}

/**
 * Moves the corners to the ends of the first and the last bar. The first and fourth corner lie on the first bar, the
 * second and third on the last. False when a bar has no end within reach; some corners may have moved by then.
 */
bool ONED_fixLocation(Quad& quad, const ScanArea& area);

} // namespace skaldo
