/*
 * Checks lines, quads, perspective maps and splines, and the filling and turning of images, on
 * figures small enough to work out by hand. The tests are independent of each other and share
 * little more than a square of side 10, the same square with its corners in reverse order, and a
 * matcher that allows an error of a thousandth. Degenerate input, such as equal points or NaN,
 * appears beside the ordinary cases.
 */
#include "engine/geometry/line.h"
#include "engine/geometry/perspective.h"
#include "engine/geometry/quad.h"
#include "engine/geometry/spline.h"
#include "engine/image/fill.h"
#include "engine/image/turn.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

namespace skaldo {
namespace {

using testing::ElementsAre;
using testing::Optional;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr Quad kSquare = cornersOf({0, 0, 10, 10});
constexpr Quad kReversedSquare{kSquare[3], kSquare[2], kSquare[1], kSquare[0]};

MATCHER_P2(IsAt, x, y, "")
{
    return distanceF(arg, {static_cast<float>(x), static_cast<float>(y)}) < 1e-3f;
}

TEST(Lines, SegmentsCrossOnlyBetweenTheirEnds)
{
    EXPECT_THAT(lineSegmentIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}), Optional(IsAt(5, 5)));
    EXPECT_FALSE(lineSegmentIntersection({0, 0}, {10, 0}, {10, 0}, {10, 10}));
    EXPECT_FALSE(lineSegmentIntersection({0, 0}, {10, 0}, {5, 1}, {5, 2}));
    EXPECT_FALSE(lineSegmentIntersection({0, 0}, {10, 0}, {11, -1}, {11, 2}));

    // The pair that failed as segments meets here, as lines have no ends.
    EXPECT_THAT(lineIntersection({0, 0}, {10, 0}, {5, 1}, {5, 2}), Optional(IsAt(5, 0)));
    EXPECT_FALSE(lineIntersection({0, 0}, {10, 0}, {0, 1}, {7, 1}));
    EXPECT_FALSE(lineIntersection({0, 0}, {0, 0}, {0, 1}, {7, 2}));
}

TEST(Lines, DistanceIsToTheNearestPointOfTheSegment)
{
    EXPECT_FLOAT_EQ(TQB_getPointDistanceFromLine({5, 3}, {0, 0}, {10, 0}), 3);
    // The foot of the perpendicular lies beyond the end, so the distance goes to (10, 0): 3 across
    // and 4 down make 5. The unlimited line gives 4 in the next test.
    EXPECT_FLOAT_EQ(TQB_getPointDistanceFromLine({13, 4}, {0, 0}, {10, 0}), 5);
    EXPECT_FLOAT_EQ(TQB_getPointDistanceFromLine({3, 4}, {0, 0}, {0, 0}), 5);
}

TEST(Lines, DistanceFromTheLineThroughTwoPointsIgnoresWhereTheyLie)
{
    EXPECT_FLOAT_EQ(distanceFromLineThrough({5, 3}, {0, 0}, {10, 0}), 3);
    EXPECT_FLOAT_EQ(distanceFromLineThrough({13, 4}, {0, 0}, {10, 0}), 4);
    EXPECT_FLOAT_EQ(distanceFromLineThrough({-7, 0.5f}, {10, 0}, {0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(distanceFromLineThrough({3, 4}, {0, 0}, {0, 0}), 5);
}

TEST(Quads, ContainTheirInsideWhicheverWayTheyRun)
{
    for (const Quad& quad : {kSquare, kReversedSquare}) {
        EXPECT_TRUE(TQ_PointInQuad({5, 5}, quad));
        EXPECT_TRUE(TQ_PointInQuad({1, 8}, quad));
        EXPECT_FALSE(TQ_PointInQuad({11, 5}, quad));
        EXPECT_FALSE(TQ_PointInQuad({kNaN, 5}, quad));
    }
}

TEST(Quads, TouchByContainmentOrByCrossing)
{
    EXPECT_TRUE(touches(kSquare, cornersOf({4, 4, 2, 2})));
    EXPECT_TRUE(touches(kSquare, cornersOf({-5, -5, 20, 20})));
    // No corner of either quad lies in the other here, so only their crossing sides show that they
    // touch.
    EXPECT_TRUE(touches(kSquare, cornersOf({-5, 4, 20, 2})));
    EXPECT_TRUE(touches(kSquare, cornersOf({-5, 4, 20, 0})));
    EXPECT_FALSE(touches(kSquare, cornersOf({15, 0, 20, 0})));
}

TEST(Quads, SkewSumsTheCornersErrors)
{
    const TQPointF slant = 10 * unitVector(toRadians(80));
    EXPECT_NEAR(TQ_calculateSkew(kSquare), 0, 0.01);
    // Each corner of the reversed square counts as 270 degrees, 180 off a right angle.
    EXPECT_NEAR(TQ_calculateSkew(kReversedSquare), 720, 0.01);
    // Angles of 80 and 100 degrees alternate, so four errors of 10 make 40.
    EXPECT_NEAR(TQ_calculateSkew({{{0, 0}, {10, 0}, TQPointF{10, 0} + slant, slant}}), 40, 0.01);
}

TEST(Perspective, MapsCornersAndDiagonalsAndBack)
{
    const Quad trapezium{{{20, 10}, {40, 10}, {60, 50}, {0, 50}}};
    const auto transform = quadrilateralToQuadrilateral(kSquare, trapezium);
    EXPECT_THAT(transform(kSquare), ElementsAre(IsAt(20, 10), IsAt(40, 10), IsAt(60, 50), IsAt(0, 50)));
    // The centre of the square goes to where the trapezium's diagonals cross, (30, 20), not to the
    // mean of its corners, (30, 30).
    EXPECT_THAT(transform(TQPointF{5, 5}), IsAt(30, 20));

    Quad points = trapezium;
    transformPoints(points, inverseMatix(transform));
    EXPECT_THAT(points, ElementsAre(IsAt(0, 0), IsAt(10, 0), IsAt(10, 10), IsAt(0, 10)));
}

TEST(Perspective, DegenerateCornersLandOutsideEveryImage)
{
    const TQPointF point = quadrilateralToQuadrilateral(Quad{}, kSquare)(TQPointF{1, 1});
    EXPECT_FALSE((RectI{0, 0, 5000, 5000}.contains(toPointI(point))));
}

TEST(Spline, ReproducesACubicFromItsEndSlopesAndALineWithout)
{
    const std::array<float, 5> xs{0, 1, 2.5f, 3, 5};
    std::array<float, 5> ys{};
    std::array<float, 5> bends{};

    std::ranges::transform(xs, ys.begin(), [](float x) { return x * x * x; });
    // The end slopes are those of x cubed, 3 * x * x: 0 at 0 and 75 at 5.
    spline(xs, ys, 0.0f, 75.0f, bends);
    for (const float x : {0.5f, 2.0f, 4.0f, 5.0f})
        EXPECT_NEAR(splint(xs, ys, bends, x).value(), x * x * x, 1e-3);

    spline(xs, xs, std::nullopt, std::nullopt, bends);
    EXPECT_NEAR(splint(xs, xs, bends, -1).value(), -1, 1e-3);
}

TEST(Fill, ClipsToTheImageAndSparesItsRim)
{
    GrayImage image(20, 20, kWhite);
    TQB_fillRect(image, kBlack, {{{0, 0}, {kNaN, 0}, {15, 15}, {0, 15}}});
    EXPECT_EQ(std::ranges::count(image.pixels(), kBlack), 0);

    // Bounds of 1e20 do not fit an int, and such a conversion is undefined in C++, so clipping has
    // to precede it.
    TQB_fillRect(image, kBlack, cornersOf({-1e20f, -50, 2e20f, 100}));
    // Columns 1 to 18 and rows 2 to 18 are filled, so the spared rim is one pixel wide but two at
    // the top.
    EXPECT_EQ(std::ranges::count(image.pixels(), kBlack), 18 * 17);
    EXPECT_EQ(image(1, 2), kBlack);
    EXPECT_EQ(image(18, 18), kBlack);
}

TEST(Turn, MovesPixelsAsSeenOnScreen)
{
    const std::uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    const GrayView image(pixels, 3, 2);
    EXPECT_THAT(turnedClockwise(image).pixels(), ElementsAre(4, 1, 5, 2, 6, 3));
    EXPECT_THAT(turnedUpsideDown(image).pixels(), ElementsAre(6, 5, 4, 3, 2, 1));
    // This one exchanges rows and columns: 1 2 3 over 4 5 6 becomes 1 4, 2 5, 3 6, the mirror
    // image of the clockwise turn above.
    EXPECT_THAT(g_rotate90cw(image).pixels(), ElementsAre(1, 4, 2, 5, 3, 6));
}

} // namespace
} // namespace skaldo
