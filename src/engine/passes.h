#pragma once

#include "engine/context.h"

#include <vector>

namespace skaldo {

/** The active families in the order of their priorities. The linear group takes one place, as one mask. */
std::vector<TQCodeMask> decoderOrder(const EngineSettings& settings);

/** Runs the families over the working image until the scan is complete or a pass finds nothing new. */
void runPasses(TQDECCtx& ctx);

} // namespace skaldo
