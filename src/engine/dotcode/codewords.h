#pragma once

#include "engine/dotcode/blocks.h"
#include "engine/dotcode/grid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace skaldo::dotcode {

constexpr int kMinSide = 6; // cells

struct Codewords {
    /** Corrected and unmasked; at least one. */
    std::vector<std::uint8_t> data;
    Corrections corrections;
};

/** Nothing for a mask value that two dots cannot hold, which only a false correction yields. */
std::optional<std::vector<std::uint8_t>> unmasked(int mask, std::span<const int> values);

/** Reads the symbol that fills the bounds, whichever way up it is. */
std::optional<Codewords> DCgetCodewords(const DotGrid& grid, const SpanBox& bounds);

} // namespace skaldo::dotcode
