#pragma once

#include "engine/aztec/binary_image.h"
#include "engine/aztec/sampler.h"

namespace skaldo::aztec {

/** Follows the reference grid of a full-range symbol of this size outwards, from the map that its bull's-eye gives. */
GridFit alignToGrid(const BinaryImage& image, const TQPerspectiveTransform& toImage, int size);

/**
 * The corners of a full-range symbol of this size, from where the symbol's edge crosses the four axes. Each axis runs
 * along a line of the reference grid, whose modules alternate from the centre to the edge, so that the boundaries
 * between them give its scale to a small part of a pixel. The map alone may be off by a tenth of a module, and that
 * carries the corners beyond the symbol's own.
 */
Quad measureOutline(const BinaryImage& image, const TQPerspectiveTransform& toImage, int size);

struct Transitions {
    /** At most the expected number; 0 when the runs between them are uneven. */
    int count = 0;
    /** The middle of the run after the last expected change if the walk got beyond it, else the end of the walk. */
    TQPointF end;
};

/** Counts the changes of colour along a segment that should have the expected number, in steps of this many pixels. */
Transitions AZTEC_transitionsBetweenPoints(const BinaryImage& image, TQPointF from, TQPointF to, float step,
                                           int expected);

/** Moves a crossing of the reference grid onto the lines from a and from b, each of which is count modules long. */
TQPointF AZTEC_correctCorner(const BinaryImage& image, TQPointF a, TQPointF corner, TQPointF b, int count);

} // namespace skaldo::aztec
