#include "engine/geometry/perspective.h"

namespace skaldo {
namespace {

/** The inverse but for a factor, which a projective map ignores. */
TQPerspectiveTransform adjugate(const TQPerspectiveTransform& m)
{
    return {.a11 = m.a22 * m.a33 - m.a23 * m.a32,
            .a12 = m.a13 * m.a32 - m.a12 * m.a33,
            .a13 = m.a12 * m.a23 - m.a13 * m.a22,
            .a21 = m.a23 * m.a31 - m.a21 * m.a33,
            .a22 = m.a11 * m.a33 - m.a13 * m.a31,
            .a23 = m.a13 * m.a21 - m.a11 * m.a23,
            .a31 = m.a21 * m.a32 - m.a22 * m.a31,
            .a32 = m.a12 * m.a31 - m.a11 * m.a32,
            .a33 = m.a11 * m.a22 - m.a12 * m.a21};
}

/** The map that applies f, then g. */
TQPerspectiveTransform chain(const TQPerspectiveTransform& f, const TQPerspectiveTransform& g)
{
    return {.a11 = f.a11 * g.a11 + f.a12 * g.a21 + f.a13 * g.a31,
            .a12 = f.a11 * g.a12 + f.a12 * g.a22 + f.a13 * g.a32,
            .a13 = f.a11 * g.a13 + f.a12 * g.a23 + f.a13 * g.a33,
            .a21 = f.a21 * g.a11 + f.a22 * g.a21 + f.a23 * g.a31,
            .a22 = f.a21 * g.a12 + f.a22 * g.a22 + f.a23 * g.a32,
            .a23 = f.a21 * g.a13 + f.a22 * g.a23 + f.a23 * g.a33,
            .a31 = f.a31 * g.a11 + f.a32 * g.a21 + f.a33 * g.a31,
            .a32 = f.a31 * g.a12 + f.a32 * g.a22 + f.a33 * g.a32,
            .a33 = f.a31 * g.a13 + f.a32 * g.a23 + f.a33 * g.a33};
}

} // namespace

TQPerspectiveTransform squareToQuadrilateral(const Quad& quad)
{
    const auto& [p0, p1, p2, p3] = quad;
    const TQPointF side1 = p1 - p2;
    const TQPointF side2 = p3 - p2;
    const TQPointF convergence = p0 - p1 + p2 - p3; // zero for a parallelogram
    const float determinant = cross(side1, side2);
    const float a13 = cross(convergence, side2) / determinant;
    const float a23 = cross(side1, convergence) / determinant;
    const TQPointF xAxis = p1 - p0 + a13 * p1;
    const TQPointF yAxis = p3 - p0 + a23 * p3;
    return {xAxis.x, xAxis.y, a13, yAxis.x, yAxis.y, a23, p0.x, p0.y, 1};
}

TQPerspectiveTransform quadrilateralToSquare(const Quad& quad)
{
    return adjugate(squareToQuadrilateral(quad));
}

TQPerspectiveTransform quadrilateralToQuadrilateral(const Quad& from, const Quad& to)
{
    return chain(quadrilateralToSquare(from), squareToQuadrilateral(to));
}

TQPerspectiveTransform inverseMatix(const TQPerspectiveTransform& transform)
{
    TQPerspectiveTransform m = adjugate(transform);
    const float determinant = transform.a11 * m.a11 + transform.a12 * m.a21 + transform.a13 * m.a31;
    for (float* element : {&m.a11, &m.a12, &m.a13, &m.a21, &m.a22, &m.a23, &m.a31, &m.a32, &m.a33})
        *element /= determinant;
    return m;
}

void transformPoints(std::span<TQPointF> points, const TQPerspectiveTransform& transform)
{
    const TQPerspectiveTransform local = transform; // cannot alias the points, so the loop vectorises
    for (TQPointF& point : points)
        point = local(point);
}

} // namespace skaldo
