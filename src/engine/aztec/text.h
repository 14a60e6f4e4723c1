#pragma once

#include "engine/bits/bit_reader.h"

#include <optional>
#include <string>

namespace skaldo::aztec {

/**
 * Takes any bits, with the stuffing removed; the text ends where they run out. An ECI is dropped. Nothing when the bits
 * hold no data or use the reserved flag.
 */
std::optional<std::string> decodeText(const BitArray& bits);

} // namespace skaldo::aztec
