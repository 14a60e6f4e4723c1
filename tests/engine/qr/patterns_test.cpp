/*
 * Tests the steps that come before a symbol's modules are read: sighting finders in rows, choosing
 * three of them, locating finder corners and working with the alignment grid. Rendered pictures
 * have known geometry, so positions are compared in pixels. Where a picture would not help, the
 * candidates or the grid are built by hand.
 */
#include "engine/qr/alignment_grid.h"
#include "engine/qr/detector.h"
#include "engine/qr/finder_pattern.h"
#include "engine/qr/row_scan.h"
#include "support/engine/render.h"

#include <gmock/gmock.h>

namespace skaldo::qr {
namespace {

using test::render;

MATCHER_P3(IsNear, x, y, tolerance, "")
{
    *result_listener << "is " << arg.x << ", " << arg.y;
    return distanceF(arg, {static_cast<float>(x), static_cast<float>(y)}) <= tolerance;
}

TEST(QRRowScan, FindsAndOrdersTheFindersHoweverTheSymbolIsTurned)
{
    // Going clockwise, the corner finder of a version 2 symbol is at one of these.
    const TQPointF corners[] = {{77, 77}, {167, 77}, {167, 167}, {77, 167}};
    for (int turns = 0; turns < 4; ++turns) {
        const GrayImage picture =
            render(BARCODE_QRCODE, "ROWS", {.option2 = 2, .moduleSize = 5, .quarterTurns = turns});
        const auto finders = findFinders({picture}, {.rowStep = Effort{1}.rowStep()});
        ASSERT_TRUE(finders) << turns;
        // The list runs clockwise, so the top right finder is one entry on and the bottom left one
        // entry back, written as + 3 to keep the index from going negative.
        EXPECT_EQ(finders->topLeft.center, corners[turns]);
        EXPECT_EQ(finders->topRight.center, corners[(turns + 1) % 4]);
        EXPECT_EQ(finders->bottomLeft.center, corners[(turns + 3) % 4]);
        EXPECT_NEAR(calculateModuleSize({picture}, *finders), 5, 0.3);
    }
}

TEST(QRRowScan, NeedsThreeFindersInItsArea)
{
    const GrayImage micro = render(BARCODE_MICROQR, "1");
    EXPECT_THAT(findPossibleFinders({micro}, {}), testing::SizeIs(1));
    EXPECT_FALSE(findFinders({micro}, {}));

    const GrayImage filling = render(BARCODE_QRCODE, "1", {.margin = 10});
    EXPECT_TRUE(findFinders({filling}, {}));
    EXPECT_FALSE(findFinders({filling}, {.centric = true}));
}

TEST(QRRowScan, PrefersFindersOfOneSizeThatWereSightedOften)
{
    const auto finder = [](float moduleSize, int sightings) { return SightedFinder{{{}, moduleSize}, sightings}; };
    // The size 12 candidate has the most sightings but matches no other. Size 4.1 lies closer to
    // the rest than 4.2 does, yet loses to it with one sighting against two.
    const auto best =
        selectBestPatterns({finder(12, 9), finder(4.1f, 1), finder(4, 3), finder(4.2f, 2), finder(3.9f, 4)});
    ASSERT_TRUE(best);
    EXPECT_THAT((std::array{(*best)[0].moduleSize, (*best)[1].moduleSize, (*best)[2].moduleSize}),
                testing::UnorderedElementsAre(3.9f, 4, 4.2f));
}

TEST(QRFinder, LocatesAnUprightMicroSymbolFromItsAngle)
{
    const GrayImage picture = render(BARCODE_MICROQR, "1", {.moduleSize = 10});
    // The margin is 60 pixels and the finder's middle lies 3.5 modules in. As pixel centres have
    // whole coordinates, that is 60 + 35 - 0.5 = 94.5.
    const QRPattern finder{{94.5f, 94.5f}, 10};
    EXPECT_THAT(findFinderCorners({picture}, finder, 0),
                testing::ElementsAre(IsNear(60, 60, 2), IsNear(129, 60, 2), IsNear(129, 129, 2), IsNear(60, 129, 2)));
    EXPECT_THAT(createTransform_MicroQR(finder, 0, 11)(TQPointF{11, 0}), IsNear(169.5, 59.5, 0.1));
}

TEST(QRFinder, OutvotesASpeck)
{
    GrayImage picture(12, 12, kBlack);
    picture(6, 6) = kWhite;
    EXPECT_TRUE(QRimageGetFBig({picture}, {6, 6}));
    EXPECT_FALSE(QRimageGetFBig({.pixels = picture, .inverted = true}, {6, 6}));
    EXPECT_TRUE(QRimageGet({.pixels = picture, .filter = PixelFilter::NeighbourMean}, {6, 6}));
}

TEST(QRAlignment, FallsBackOnTheNearestPatternsThatWereFound)
{
    AlignmentGrid grid({14});
    EXPECT_EQ(findClosestRect(grid, {0, 0}), std::nullopt);

    for (int i = 0; i < 16; ++i)
        grid[{i % 4, i / 4}] = QRPattern{};
    // With this pattern gone, the rectangle from (0, 0) has to reach down to row 2 to have four
    // found corners, hence its height of 2.
    grid[{1, 1}].reset();
    EXPECT_EQ(findClosestRect(grid, {2, 2}), (RectI{2, 2, 1, 1}));
    EXPECT_EQ(findClosestRect(grid, {0, 0}), (RectI{0, 0, 1, 2}));
    EXPECT_EQ(findNextAlign(grid, {0, 1}, {1, 1}), (PointI{1, 2}));
    // The same diagonal step from column 3 leaves the grid, whose columns end at 3.
    EXPECT_EQ(findNextAlign(grid, {3, 1}, {1, 1}), std::nullopt);
}

} // namespace
} // namespace skaldo::qr
