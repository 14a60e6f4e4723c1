#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads Code 11. */
std::unique_ptr<LineDecoder> CODE11Ctx_init(const ONEDCtx& ctx);

} // namespace skaldo
