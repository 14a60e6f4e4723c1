#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads Code 128 and GS1-128. */
std::unique_ptr<LineDecoder> CODE128Ctx_init(const ONEDCtx& ctx);

} // namespace skaldo
