#pragma once

#include "engine/geometry/point.h"
#include "engine/image/gray_image.h"

namespace skaldo {

/**
 * Moves a point to the middle of the dark or light spot that it is in, by walking to the spot's edges along both axes
 * in steps of the given length. A step that is not a usable length leaves the point where it is.
 */
TQPointF TQ_findBetterCenter(const GrayView& image, TQPointF start, float step, int threshold);

} // namespace skaldo
