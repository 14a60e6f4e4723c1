#pragma once

#include "engine/dotcode/grid.h"

namespace skaldo::dotcode {

/** Two answers to where the symbol around the seed ends. */
struct Crop {
    /** Up to a quiet zone on every side. */
    SpanBox loose;
    /** Its shorter dimension ends at the first sparse line. That shuts out print nearby, but may cut the symbol. */
    SpanBox tight;
};

Crop DCCropMatrix(const DotGrid& grid);

} // namespace skaldo::dotcode
