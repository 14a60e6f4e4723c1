#pragma once

#include "engine/image/gray_image.h"

// A window that reaches over the edge of the image takes the pixels that it has.

namespace skaldo {

/** Each pixel stands for the block of 4 x 4 pixels whose top left corner it is. */
struct MaxMinPlanes {
    GrayImage minimum; /**< dark areas grow to the left and upwards */
    GrayImage maximum; /**< light areas do */
    GrayImage mix;     /**< 127 where the block is flat, down to black where it holds both black and white */
};

MaxMinPlanes TQ_filterMaxMinAll(const GrayView& image);

/** Writes 127 + minimum / 2 - maximum / 2. The target may be one of the two. */
void TQ_filterMaxMinMix(const GrayView& minimum, const GrayView& maximum, const MutableGrayView& target);

enum class MaxMinMode {
    Minimum,  /**< of the block of 4 x 4 pixels whose top right corner the pixel is */
    Maximum,  /**< of the same block */
    Contrast, /**< (255 + minimum - maximum) / 2 of the 3 x 3 pixels around it */
};

/** The target has the size of the source, and may be the source. */
void TQ_filterMaxMin(const GrayView& source, const MutableGrayView& target, MaxMinMode mode);

} // namespace skaldo
