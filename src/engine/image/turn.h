#pragma once

#include "engine/image/gray_image.h"

namespace skaldo {

GrayImage turnedClockwise(const GrayView& image);
GrayImage turnedUpsideDown(const GrayView& image);

/** Despite its name, the transpose: a quarter turn and a mirroring. */
GrayImage g_rotate90cw(const GrayView& image);

} // namespace skaldo
