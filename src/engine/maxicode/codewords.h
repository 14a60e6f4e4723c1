#pragma once

#include "engine/bits/bit_matrix.h"

#include <array>

namespace skaldo::maxicode {

constexpr int kColumns = 30;
constexpr int kRows = 33;
constexpr int kWordBits = 6;

/** The primary message with its check words, then the secondary one with its. */
using Codewords = std::array<int, 144>;

/** The grid has kColumns by kRows modules. */
Codewords MC_readCodewords(const BitMatrix& grid);

} // namespace skaldo::maxicode
