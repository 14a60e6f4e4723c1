#pragma once

#include "engine/image/gray_image.h"

namespace skaldo {

/** How the background level of a tile is measured. */
enum class TileLevel {
    Midrange,  /**< halfway between the extremes of half its pixels */
    Histogram, /**< from the histogram of all of them */
};

struct EqualizeOptions {
    /** The side of a tile, in pixels. */
    int tile = 64;
    TileLevel level = TileLevel::Midrange;
    /** Whether a level belongs to the middle of its tile, or to the top. */
    bool centred = true;
    /** Whether the result is stretched about mid grey until it reaches black or white. */
    bool stretch = true;
};

/**
 * Takes out uneven lighting: measures the level of every whole tile, and moves each pixel so that the level
 * interpolated at its place becomes mid grey. An image smaller than a tile stays as it is. Returns the largest contrast
 * that a tile had, the partial ones at the right and bottom edges included.
 */
int G_equalizeIllumination(const MutableGrayView& image, const EqualizeOptions& options = {});

/** A slower form: it takes Otsu's threshold from a histogram, and interpolates only between centred levels. */
void G_equalizeIllumination_old(const MutableGrayView& image, const EqualizeOptions& options = {});

} // namespace skaldo
