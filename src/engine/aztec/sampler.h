#pragma once

#include "engine/aztec/binary_image.h"
#include "engine/bits/bit_matrix.h"
#include "engine/geometry/perspective.h"

#include <array>
#include <vector>

namespace skaldo::aztec {

/** Where the modules of a symbol lie in the image. */
struct GridFit {
    /** The modules from the zone before out to the radius, with a map for each quarter, clockwise from the top left. */
    struct Zone {
        int radius = 0;
        std::array<TQPerspectiveTransform, 4> quarters;
    };

    /** One map for the whole symbol. */
    TQPerspectiveTransform toImage;
    /** From the centre outwards. They take the place of that map, so as to follow a bent symbol. */
    std::vector<Zone> zones;
};

/** The modules of a symbol of this many a side; ink is true. */
BitMatrix sampleGrid(const BinaryImage& image, const GridFit& fit, int size);

} // namespace skaldo::aztec
