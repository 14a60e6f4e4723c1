#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** PDF417 and MicroPDF417. The lines of a scan only find their sides; the symbols are read afterwards. */
std::unique_ptr<LineDecoder> PDFCtx_init(const ONEDCtx& ctx);

} // namespace skaldo
