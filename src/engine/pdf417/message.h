#pragma once

#include <span>
#include <string>

namespace skaldo::pdf417 {

/**
 * The bytes of the data codewords, the first of which gives their number; empty when that exceeds the codewords there
 * are. ECI designators and a Macro control block are left out. Takes any values.
 */
std::string PDF_decode(std::span<const int> codewords);

} // namespace skaldo::pdf417
