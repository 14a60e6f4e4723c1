#pragma once

#include "engine/geometry/point.h"
#include "engine/image/gray_image.h"

#include <optional>
#include <vector>

namespace skaldo {

/** The centre of each module along one side of a QR symbol. A finder that could not be measured has none. */
using TrackedModules = std::vector<std::optional<TQPointF>>;

/**
 * Measures the modules from the corner finder at a to its neighbour at b: seven of each finder, and those of the timing
 * pattern between them, which it looks for on the given number of parallel lines. Nothing when no line shows that many
 * modules at a regular pitch.
 */
std::optional<TrackedModules> getTrackingPoints(const GrayView& image, TQPointF a, TQPointF b, int threshold,
                                                int timingModules, int lines);

} // namespace skaldo
