#pragma once

#include "engine/code_result.h"
#include "engine/pdf417/trace.h"

#include <optional>

namespace skaldo::pdf417 {

/**
 * Reads a PDF417 symbol from its start or its stop pattern alone. It is reported as truncated unless the pattern of
 * the other side was traced where that side of this symbol lies.
 */
std::optional<TQCodeResult> readOneSided(LineProbe& probe, PDFTrace trace, const std::optional<PDFTrace>& opposite);

} // namespace skaldo::pdf417
