#pragma once

#include "engine/aztec/format.h"
#include "engine/bits/bit_matrix.h"

#include <optional>
#include <string>

namespace skaldo::aztec {

/** The data of an upright symbol. Takes any grid and format; nothing when they do not fit or cannot be corrected. */
std::optional<std::string> AZTEC_decode(const BitMatrix& grid, const Format& format);

} // namespace skaldo::aztec
