#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads GS1 DataBar: Omnidirectional, Limited and Expanded, and the stacked forms. */
std::unique_ptr<LineDecoder> RSSCtx_init(const ONEDCtx& ctx);

} // namespace skaldo
