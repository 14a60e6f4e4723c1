#pragma once

#include "engine/geometry/perspective.h"
#include "engine/image/gray_image.h"
#include "engine/qr/alignment_grid.h"
#include "engine/qr/effort.h"

// A sampled grid is an image with one pixel for each module: the grey level at its centre.

namespace skaldo::qr {

/** Samples through the one transform from grid to image. */
GrayImage QRsampleGridMicro(const GrayView& image, const TQPerspectiveTransform& toImage, Version version);

/**
 * Samples each cell between alignment patterns through a transform of its own, and shifts the columns and rows towards
 * where the timing patterns show them.
 */
GrayImage QRsampleGrid(const GrayView& image, const Finders& finders, const AlignmentGrid& alignment, Version version,
                       Effort effort);

} // namespace skaldo::qr
