#pragma once

#include "engine/geometry/quad.h"

#include <span>

namespace skaldo {

/**
 * A projective map: the row vector (x, y, 1) times the matrix. Made from degenerate corners, it yields infinities and
 * NaN, which the pixel accessors and toInt treat as outside the image.
 */
struct TQPerspectiveTransform {
    float a11 = 1, a12 = 0, a13 = 0;
    float a21 = 0, a22 = 1, a23 = 0;
    float a31 = 0, a32 = 0, a33 = 1;

    constexpr TQPointF operator()(TQPointF p) const
    {
        const float w = a13 * p.x + a23 * p.y + a33;
        return {(a11 * p.x + a21 * p.y + a31) / w, (a12 * p.x + a22 * p.y + a32) / w};
    }

    constexpr Quad operator()(const Quad& quad) const
    {
        return {(*this)(quad[0]), (*this)(quad[1]), (*this)(quad[2]), (*this)(quad[3])};
    }
};

/** Maps (0, 0), (1, 0), (1, 1) and (0, 1) onto the corners. */
TQPerspectiveTransform squareToQuadrilateral(const Quad& quad);
TQPerspectiveTransform quadrilateralToSquare(const Quad& quad);
TQPerspectiveTransform quadrilateralToQuadrilateral(const Quad& from, const Quad& to);
TQPerspectiveTransform inverseMatix(const TQPerspectiveTransform& transform);

void transformPoints(std::span<TQPointF> points, const TQPerspectiveTransform& transform);

} // namespace skaldo
