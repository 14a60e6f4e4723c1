#pragma once

#include "engine/bits/bit_matrix.h"
#include "engine/dm/versions.h"

#include <cstdint>
#include <vector>

namespace skaldo::dm {

/** The mapping matrix: the data regions of a grid of this size, without their frames. */
BitMatrix extractDataBlock(const BitMatrix& grid, const Version& version);

/** One codeword for every eight modules of a mapping matrix, in the order of placement of ISO/IEC 16022. */
std::vector<std::uint8_t> readCodewords(const BitMatrix& mapping);

} // namespace skaldo::dm
