#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads Code 39 and Code 32. */
std::unique_ptr<LineDecoder> CODE39Ctx_init(const ONEDCtx& ctx);

} // namespace skaldo
