#pragma once

#include "engine/context.h"

namespace skaldo {

/**
 * Lays lines across the image, cuts them into bars and spaces, and offers those to every family that is read along
 * lines: the linear, stacked and postal symbologies. One call is one pass.
 */
void ONED_scanGrayscale(TQDECCtx& ctx);

} // namespace skaldo
