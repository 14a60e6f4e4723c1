#pragma once

#include "engine/code_result.h"
#include "engine/pdf417/trace.h"

#include <optional>

namespace skaldo::pdf417 {

/** Reads the PDF417 symbol between a start and a stop pattern. */
std::optional<TQCodeResult> readTwoSided(LineProbe& probe, PDFTrace start, PDFTrace stop);

} // namespace skaldo::pdf417
