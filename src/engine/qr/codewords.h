#pragma once

#include "engine/bits/bit_matrix.h"
#include "engine/bits/bit_reader.h"
#include "engine/qr/format_information.h"

#include <optional>
#include <vector>

namespace skaldo::qr {

/** Nothing when the matrix has no symbol's size, or its version information says otherwise. */
std::optional<Version> BitMatrixParser_readVersion(const BitMatrix& modules);

std::optional<FormatInformation> BitMatrixParser_readFormatInformation(const BitMatrix& modules, Version version);

/** Unmasked, in the order of the symbol. The half codeword of M1 and M3 is in the high bits of a whole one. */
std::vector<int> BitMatrixParser_readCodewords(const BitMatrix& modules, Version version,
                                               const FormatInformation& format);

/** Corrects all of a symbol's codewords, block by block, and joins the data. */
std::optional<BitArray> correctCodewords(const std::vector<int>& codewords, Version version,
                                         ErrorCorrectionLevel level);

} // namespace skaldo::qr
