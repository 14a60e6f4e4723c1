#pragma once

#include "engine/context.h"

namespace skaldo {

/** Reads the QR and Micro QR symbols in the family's scanning rectangle, starting from the pre-pass's finders. */
void QR_scanGrayscale(TQDECCtx& ctx);

} // namespace skaldo
