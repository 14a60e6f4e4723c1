#pragma once

#include "engine/oned/line_decoder.h"
#include "engine/pdf417/candidates.h"

#include <optional>

namespace skaldo::pdf417 {

/** Reads the PDF417 symbol with the longest start or stop pattern among the candidates. */
std::optional<TQCodeResult> ONED_scanRectPDFNew(const ONEDCtx& ctx, const Candidates& candidates);

} // namespace skaldo::pdf417
