#pragma once

#include "engine/image/pixel.h"
#include "engine/oned/elements.h"

#include <optional>
#include <vector>

namespace skaldo::postal {

/** An image, and the grey level that tells its bars from its spaces. */
struct Print {
    GrayView image;
    int threshold;

    // A picture may end at a symbol's quiet zone: what lies beyond its edge is light.
    bool isLight(TQPointF p) const { return isBeyond(p) || G_imageGetF(image, p) > threshold; }
    bool isDark(TQPointF p) const { return !isBeyond(p) && G_imageGetF(image, p) < threshold; }

private:
    /** Where G_imageGetF reads no pixel. Never for NaN, which reads as dark. */
    bool isBeyond(TQPointF p) const
    {
        return p.x < 2 || p.y < 2 || p.x > static_cast<float>(image.width() - 2) ||
               p.y > static_cast<float>(image.height() - 2);
    }
};

/** A line that crosses evenly spaced bars. */
struct BarRow {
    Print print;
    TQPointF center;
    /** Radians, from the centre towards the first bar. */
    float angle;
    /** The bars and the spaces between them. */
    int runCount;
    /** Pixels: a longer run lies outside the symbol. */
    float maxRunLength;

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
