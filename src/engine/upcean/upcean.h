#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads EAN-13, EAN-8, UPC-A and UPC-E, and their add-ons. */
std::unique_ptr<LineDecoder> UPCCtx_init(const ONEDCtx& ctx);

} // namespace skaldo
