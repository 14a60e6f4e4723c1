#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads Interleaved, Standard, inverted, IATA, Matrix and COOP 2 of 5, and ITF-14. */
std::unique_ptr<LineDecoder> CODE25Ctx_init(const ONEDCtx& ctx);

} // namespace skaldo
