#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads Telepen. */
std::unique_ptr<LineDecoder> TELEPENCtx_init(const ONEDCtx& ctx);

} // namespace skaldo
