#pragma once

#include "engine/finder/timing_line.h"
#include "engine/geometry/perspective.h"
#include "engine/image/gray_image.h"
#include "engine/qr/alignment_grid.h"
#include "engine/qr/effort.h"

// A sampled grid is an image with one pixel for each module: the grey level at its centre.

namespace skaldo::qr {

/** Where the timing patterns show each column and row, and how far to follow them, from 0 to 1. */
struct Tracking {
    TrackedModules columns;
    TrackedModules rows;
    float weight = 0;
};

/** Nothing unless both edges can be tracked, and nothing for version 1, which is sampled without. */
std::optional<Tracking> trackTimingPatterns(const GrayView& image, const Finders& finders, Version version,
                                            Effort effort);

/** Samples through the one transform from grid to image. */
GrayImage QRsampleGridMicro(const GrayView& image, const TQPerspectiveTransform& toImage, Version version);

/**
 * Samples each cell between alignment patterns through a transform of its own, and shifts the columns and rows towards
 * where the timing patterns show them.
 */
GrayImage QRsampleGrid(const GrayView& image, const Finders& finders, const AlignmentGrid& alignment, Version version,
                       const Tracking& tracking = {});

} // namespace skaldo::qr
