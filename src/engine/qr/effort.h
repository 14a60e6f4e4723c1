#pragma once

#include "engine/finder/qr_image.h"

#include <algorithm>
#include <span>

namespace skaldo::qr {

/** How much each stage tries at an effort level of 0 to 4. */
struct Effort {
    int level = 0;

    /** For finding the corners and the format of a Micro QR symbol. */
    std::span<const int> locatingThresholds() const { return firstThresholds(0); }
    /** For module sizes, alignment patterns and timing patterns. */
    std::span<const int> measuringThresholds() const { return firstThresholds(2); }
    /** For the sampled modules. */
    std::span<const int> decodingThresholds() const { return firstThresholds(4); }

    int trackingLines() const { return 2 * level + 1; }
    int rowStep() const { return 16 >> level; }

    std::span<const PixelFilter> filters() const { return std::span(kFilters).first(std::max(level - 1, 1)); }

private:
    static constexpr std::array kFilters = {PixelFilter::None, PixelFilter::WeightedMean, PixelFilter::NeighbourMean};

    std::span<const int> firstThresholds(std::size_t extra) const
    {
        return std::span(QR_thresholds).first(std::min(2 * level + 1 + extra, QR_thresholds.size()));
    }
};

} // namespace skaldo::qr
