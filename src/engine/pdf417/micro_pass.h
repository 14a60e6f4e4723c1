#pragma once

#include "engine/pdf417/candidates.h"
#include "engine/pdf417/line_probe.h"

#include <optional>

namespace skaldo::pdf417 {

/** Reads the MicroPDF417 symbol between the longest columns of row address patterns among the candidates. */
std::optional<TQCodeResult> MPDF_scanRect(LineProbe& probe, const Candidates& candidates);

} // namespace skaldo::pdf417
