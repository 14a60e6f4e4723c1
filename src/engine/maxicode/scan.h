#pragma once

#include "engine/context.h"

namespace skaldo {

/** Reads the MaxiCode symbols in the family's scanning rectangle; in multi-code mode, from the pre-pass's bull's-eyes.
 */
void MAXICODE_scanGrayscale(TQDECCtx& ctx);

} // namespace skaldo
