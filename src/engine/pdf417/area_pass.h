#pragma once

#include "engine/pdf417/candidates.h"
#include "engine/pdf417/line_probe.h"

#include <optional>

namespace skaldo::pdf417 {

/** Reads the PDF417 symbol with the longest start or stop pattern among the candidates. */
std::optional<TQCodeResult> ONED_scanRectPDFNew(LineProbe& probe, const Candidates& candidates);

} // namespace skaldo::pdf417
