#pragma once

#include "engine/aztec/locator.h"

#include <optional>
#include <string>

namespace skaldo::aztec {

struct DecodedSymbol {
    std::string bytes;
    /** Modules a side. */
    int size = 0;
    /** From the symbol's own top left. */
    Quad outline{};
};

/** Reads the symbol around a bull's-eye: turned any way, mirrored or not, dark on light or light on dark. */
std::optional<DecodedSymbol> readSymbol(const GrayView& pixels, int threshold, const SquareBullseye& found);

} // namespace skaldo::aztec
