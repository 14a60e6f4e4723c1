#pragma once

#include "engine/geometry/quad.h"

// Module coordinates have their origin in the middle of the bull's-eye, x to the right and y downwards.

namespace skaldo::aztec {

/** The lines of a full-range symbol's reference grid are this many modules apart. */
constexpr int kReferenceSpacing = 16;

/** How many modules the ring of the mode message lies from the centre. */
constexpr int modeRingRadius(bool compact)
{
    return compact ? 5 : 7;
}

/** Clockwise from the top left. */
constexpr Quad centeredSquare(float radius)
{
    return cornersOf({-radius, -radius, 2 * radius, 2 * radius});
}

/** Left, top, right and bottom. The corner of the same index lies between an axis and the next. */
constexpr Quad kAxes{{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};

/** What the mode message says about a symbol. */
struct Format {
    bool compact = false;
    int layers = 1;
    int dataWords = 1;

    constexpr int maxLayers() const { return compact ? 4 : 32; }

    /** Modules a side, without the reference grid. */
    constexpr int dataSize() const { return 4 * layers + (compact ? 11 : 14); }

    /** Modules a side. */
    constexpr int size() const
    {
        return compact ? dataSize() : dataSize() + 1 + 2 * ((dataSize() / 2 - 1) / (kReferenceSpacing - 1));
    }

    constexpr int wordBits() const { return layers <= 2 ? 6 : layers <= 8 ? 8 : layers <= 22 ? 10 : 12; }
    constexpr int totalBits() const { return ((compact ? 88 : 112) + 16 * layers) * layers; }
    constexpr int totalWords() const { return totalBits() / wordBits(); }

    /** Whether the symbol exists, and has room for check words. */
    constexpr bool isValid() const
    {
        return layers >= 1 && layers <= maxLayers() && dataWords >= 1 && dataWords < totalWords();
    }
};

} // namespace skaldo::aztec
