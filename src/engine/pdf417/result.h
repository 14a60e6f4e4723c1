#pragma once

#include "engine/code_result.h"

#include <optional>
#include <span>

namespace skaldo::pdf417 {

/** Decodes corrected data codewords, which the details need not hold yet. Nothing when they carry no message. */
std::optional<TQCodeResult> makeResult(TQResultType type, std::span<const int> data, PdfDetails details,
                                       const Quad& location, int modulesX);

} // namespace skaldo::pdf417
