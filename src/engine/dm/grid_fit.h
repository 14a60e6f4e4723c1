#pragma once

#include "engine/dm/binary_view.h"
#include "engine/dm/corners.h"
#include "engine/dm/search_params.h"

#include <vector>

namespace skaldo::dm {

/** The search fits a grid to learn a candidate's size. The sampler fits it again, at each of its thresholds. */
enum class FitPurpose { Search, Sampling };

struct GridFit {
    /** Just outside the dark modules. */
    Quad outer;
    /** Through the centres of the outermost ring of modules. */
    Quad inner;
    /** The module centres of the clock tracks, each toward the clock corner. Empty unless they make a symbol size. */
    std::vector<TQPointF> topTrack;
    std::vector<TQPointF> rightTrack;

    bool isSized() const { return !topTrack.empty(); }
    int columns() const { return static_cast<int>(topTrack.size()); }
    int rows() const { return static_cast<int>(rightTrack.size()); }
};

GridFit fitGrid(const BinaryView& image, const OrientedOutline& outline, FitPurpose purpose,
                const DMSearchParams& params);

} // namespace skaldo::dm
