#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Reads the codes whose bars differ in height: POSTNET, PLANET, Intelligent Mail, Royal Mail and Australia Post. */
std::unique_ptr<LineDecoder> POSTALCtx_init(const ONEDCtx& ctx);

} // namespace skaldo
