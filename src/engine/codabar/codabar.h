#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads Codabar. */
std::unique_ptr<LineDecoder> CODABARCtx_init(const ONEDCtx& ctx);

} // namespace skaldo
