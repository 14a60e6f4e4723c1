#pragma once

#include "engine/image/gray_image.h"

#include <vector>

// A box of radius r is 2r + 1 pixels across; beyond the edges of the image the outermost pixels repeat. Source and
// target have the same size, and may be the same image.

namespace skaldo {

/** Along the rows. */
void boxBlurH_4(const GrayView& source, const MutableGrayView& target, int radius);

/** Along the columns. */
void boxBlurT_4(const GrayView& source, const MutableGrayView& target, int radius);

/** Along the rows, then along the columns. */
void boxBlur_4(const GrayView& source, const MutableGrayView& target, int radius);

/** The widths of the box blurs that, one after the other, come closest to a Gaussian blur. */
std::vector<int> boxesForGauss(float sigma, int count);

/** A Gaussian blur made of three box blurs. */
void gaussBlur_4(const GrayView& source, const MutableGrayView& target, int sigma);

/** The square of Gaussian weights that reaches to the radius, which is three standard deviations and above 0. */
Plane<float> G_makeGaussMatrix(float radius);

/** Scales each pixel's difference from the box blur by the amount, in percent (at most 10,000). */
void unsharpMask(const GrayView& source, const MutableGrayView& target, int radius, int amount);

/** The same with a finer blur in place of the pixel. Writes nothing unless the wider box fits into the image. */
void unsharpMaskWithBlur(const GrayView& source, const MutableGrayView& target, int radius, int amount, int fineRadius);

} // namespace skaldo
