#pragma once

#include "engine/dotcode/grid.h"
#include "engine/dotcode/reporter.h"

#include <optional>

namespace skaldo::dotcode {

/** DotCode has no finder pattern. The detector looks in a few blocks of the image for any round dot amid a grid. */
class Detector {
public:
    explicit Detector(Reporter& reporter) : reporter_(reporter) {}

    void detectDOTCODE(const BinaryView& view);

private:
    void DCproccessBlock(const BinaryView& view, PointI center, int size);

    Reporter& reporter_;
    /** Made when first needed, as most frames never get that far. */
    std::optional<DotGrid> grid_;
};

} // namespace skaldo::dotcode
