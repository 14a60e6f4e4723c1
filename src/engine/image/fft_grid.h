#pragma once

#include "engine/image/gray_image.h"

namespace skaldo {

/**
 * The two strongest waves of a tile that run along neither axis. A grid that is aligned with the axes is therefore seen
 * through its diagonals.
 */
struct TQGridDirection {
    /** Whether the two pitches agree, as those of a square grid do. */
    bool found = false;
    /** Radians: a quarter turn less the first wave's angle, and three quarters of a turn less the second's. */
    float direction1 = 0;
    float direction2 = 0;
    /** Pixels. */
    float pitch1 = 0;
    float pitch2 = 0;
};

/**
 * Estimates a grid of dots from the spectrum of the tile, binarised at the threshold unless that is negative. Nothing
 * is found in a tile of odd width or of fewer than four rows.
 */
TQGridDirection fft2d_byte_float(const GrayView& tile, float threshold);

/** A diagnostic: prints the processor time that a thousand transforms of this size take. */
void fftBench(int width, int height);

} // namespace skaldo
