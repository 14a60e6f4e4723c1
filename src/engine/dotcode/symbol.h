#pragma once

#include "engine/dotcode/codewords.h"
#include "engine/dotcode/grid.h"
#include "engine/dotcode/message.h"
#include "engine/geometry/quad.h"

#include <optional>

namespace skaldo::dotcode {

struct DecodedSymbol {
    Message message;
    /** Through the centres of the corner cells. */
    Quad outline;
    int columns = 0;
    int rows = 0;
    Corrections corrections;
};

/** Reads the symbol that the seed is a dot of. The grid is working space. */
std::optional<DecodedSymbol> readSymbol(DotGrid& grid, const BinaryView& view, const Dot& seed,
                                        const GridSteps& roughSteps, int effort);

} // namespace skaldo::dotcode
