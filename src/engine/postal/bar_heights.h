#pragma once

#include "engine/geometry/quad.h"
#include "engine/postal/bar_row.h"
#include "engine/postal/symbologies.h"

namespace skaldo::postal {

struct ClassifiedBars {
    std::vector<PostalBarClass> bars;
    bool fourState = true;
    /** Through the middles of the first and the last bar on the line. */
    Quad location;

    /** Makes a four-state list that of the symbol turned by half a turn. */
    void turnOver();
};

/**
 * Measures how far the bars, at least two, reach from their centres. A two-state list comes in the order in which its
 * bars stand upright; a four-state list may be upside down.
 */
ClassifiedBars classifyBars(std::span<const TQPointF> centers, const Print& print);

} // namespace skaldo::postal
