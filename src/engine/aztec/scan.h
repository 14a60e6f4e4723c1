#pragma once

#include "engine/context.h"

namespace skaldo {

/** Reads the Aztec symbols in the family's scanning rectangle; in multi-code mode, from the pre-pass's bull's-eyes. */
void AZTEC_scanGrayscale(TQDECCtx& ctx);

} // namespace skaldo
