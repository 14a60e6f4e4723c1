#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads MSI Plessey. */
std::unique_ptr<LineDecoder> MSICtx_init(const ONEDCtx& ctx);

} // namespace skaldo
