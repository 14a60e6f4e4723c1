#pragma once

#include "engine/oned/elements.h"

#include <optional>
#include <vector>

namespace skaldo::postal {

/** An image, and the grey level that tells its bars from its spaces. */
struct Print {
    GrayView image;
    int threshold;
};

/** A line that crosses evenly spaced bars. */
struct BarRow {
    Print print;
    TQPointF center;
    /** Radians, from the centre towards the first bar. */
    float angle;
    /** The bars and the spaces between them. */
    int runCount;

    std::size_t barCount() const { return static_cast<std::size_t>(runCount) / 2 + 1; }
};

/**
 * Takes the longest stretch of even elements, and turns the line about its middle to cross as many bars as it can.
 * The threshold is the one that the elements were cut at.
 */
std::optional<BarRow> findBarRow(const Elements& elements, int threshold, const GrayView& image);

/**
 * The middles of the row's bars, sampled every `step` pixels. None when that gives another number of them, or when the
 * row has no quiet zones.
 */
std::vector<TQPointF> findBarCenters(const BarRow& row, float step);

} // namespace skaldo::postal
