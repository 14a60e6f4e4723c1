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
    TQPointF center;
    /** Radians, from the centre towards the first bar. */
    float angle;
    /** The bars and the spaces between them. */
    int runCount;

    std::size_t barCount() const { return static_cast<std::size_t>(runCount) / 2 + 1; }
};

/** Takes the longest stretch of even elements, and turns the line about its middle to cross as many bars as it can. */
std::optional<BarRow> findBarRow(const Elements& elements, const Print& print);

/** The middles of the row's bars, sampled every `step` pixels. None when that gives another number of them. */
std::vector<TQPointF> findBarCenters(const BarRow& row, const Print& print, float step);

} // namespace skaldo::postal
