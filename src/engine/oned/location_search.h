#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

struct TracedLocation {
    Quad corners;
    /** False for what is too low, too uneven or too skewed for a symbol, or can be read along one line only. */
    bool plausible = false;
};

/** Finds a symbol's corners by turning a line about its ends for as long as the decoder reads the same along it. */
TracedLocation searchLocation(const ONEDCtx& ctx, LineDecoder& decoder, const ONEDLineResult& symbol);

} // namespace skaldo
