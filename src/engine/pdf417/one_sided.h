#pragma once

#include "engine/code_result.h"
#include "engine/pdf417/trace.h"

#include <optional>

namespace skaldo::pdf417 {

/** Reads a PDF417 symbol from its start or its stop pattern alone, and reports it as truncated. */
std::optional<TQCodeResult> readOneSided(LineProbe& probe, PDFTrace trace);

} // namespace skaldo::pdf417
