/*
 * Declares the DotCode search over the grey image in a context.
 */
#pragma once

#include "engine/context.h"

namespace skaldo {

void DOTCODE_scanGrayscale(TQDECCtx& ctx);

} // namespace skaldo
