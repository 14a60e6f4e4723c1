#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads Code 93. */
std::unique_ptr<LineDecoder> CODE93Ctx_init(const ONEDCtx& ctx);

} // namespace skaldo
