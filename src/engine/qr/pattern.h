#pragma once

#include "engine/geometry/point.h"

#include <cmath>

// Positions in the image are those of the sampler: a pixel's middle lies at its whole coordinates. Positions in the
// grid are in modules from the symbol's outer corner, so a module's middle lies at a half.

namespace skaldo::qr {

constexpr TQPointF moduleCenter(int column, int row)
{
    return toPointF({column, row}) + kHalfCell;
}

constexpr PointI nearestPixel(TQPointF p)
{
    return toPointI(p + kHalfCell);
}

/** A finder or an alignment pattern. Sizes are in pixels. */
struct QRPattern {
    TQPointF center;
    float moduleSize = 0;
    /** Measured parallel to the symbol's top edge, and to its left edge; 0 when unknown. */
    float sizeAlongTop = 0;
    float sizeAlongLeft = 0;
};

/** The three finders of a QR symbol, named as if it stood upright. */
struct Finders {
    QRPattern topLeft;
    QRPattern topRight;
    QRPattern bottomLeft;

    float moduleSize() const { return (topLeft.moduleSize + topRight.moduleSize + bottomLeft.moduleSize) / 3; }
    TQPointF topEdge() const { return topRight.center - topLeft.center; }
    TQPointF leftEdge() const { return bottomLeft.center - topLeft.center; }
    bool isClockwise() const { return cross(topEdge(), leftEdge()) > 0; }
};

/** Whether a new sighting is of a known pattern. */
inline bool aboutEquals(const QRPattern& known, const QRPattern& seen)
{
    const TQPointF offset = seen.center - known.center;
    return std::max(std::abs(offset.x), std::abs(offset.y)) <= seen.moduleSize &&
           std::abs(seen.moduleSize - known.moduleSize) <= std::max(known.moduleSize, 1.0f);
}

} // namespace skaldo::qr
