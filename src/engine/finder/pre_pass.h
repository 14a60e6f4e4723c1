#pragma once

#include "engine/context.h"

namespace skaldo {

/** Fills the context's finder candidates and triplets, as far as an active family is going to read them. */
void runFinderPrePass(TQDECCtx& ctx);

} // namespace skaldo
