#pragma once

#include "engine/image/gray_image.h"

// Filters over a pixel and its nearest neighbours. Each computes only some rows and columns; the others keep the values
// of the source.
//
// The sharpening filters make a pixel (n << shift) + add times itself, less the sum of its n neighbours << shift. The
// terms must fit 16 bits: a shift up to 4, an add up to 64.

namespace skaldo {

/** Four neighbours. Leaves the outer columns, the first row and the last two. */
GrayImage sharpenEdges(const GrayView& image, int shift, int add);

/** Left and right neighbours. Leaves the outer columns. */
GrayImage sharpenEdgesH(const GrayView& image, int shift, int add);

/** Upper and lower neighbours. Leaves the outer columns and rows. */
GrayImage sharpenEdgesV(const GrayView& image, int shift, int add);

/** Left and right neighbours, over the area of sharpenEdges. Writes no other pixel of the target. */
void sharpenEdgesHnoAlloc(const GrayView& source, const MutableGrayView& target, int shift, int add);
void sharpenEdgesinPlaceH(const MutableGrayView& image, int shift, int add);

/** sharpenEdges in place, with the add of 1 that keeps the brightness. */
void sharpenGS(const MutableGrayView& image, int shift);

/**
 * Scales each pixel's difference from its mean with the right neighbour by the amount, in percent. Leaves the first
 * row, the last two rows and the last two columns.
 */
GrayImage unsharpMask2(const GrayView& image, int amount);

/** The mean of a pixel and its four neighbours. Leaves the outer columns and rows. */
GrayImage g_blur(const GrayView& image);

} // namespace skaldo
