/*
 * Checks the search for round bull's-eyes at three depths: a buffer of run lengths, a circle
 * around a known centre, and a whole picture. The pages hold rings drawn here or an Aztec symbol,
 * whose square rings must be passed over. Centres and sizes are compared in pixels with a small
 * tolerance.
 */
#include "engine/finder/bullseye.h"

#include "support/engine/render.h"

#include <gmock/gmock.h>

#include <vector>

namespace skaldo::test {
namespace {

/** Three dark rings around a light centre, with an outer radius of 33 pixels. */
GrayImage drawRings(TQPointF center)
{
    GrayImage picture(240, 240);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // At distance 20 the ring is 3 and dark; at 32 it is 5, still dark, and at 34 it is 6,
            // so the dark print ends at 5.5 * 6 = 33 pixels.
            const int ring = roundF(distanceF(toPointF({x, y}), center) / 6);
            picture(x, y) = ring <= 5 && ring % 2 == 1 ? kBlack : kWhite;
        }
    }
    return picture;
}

BullseyeImage wholeOf(const GrayImage& picture)
{
    return {picture, picture.bounds()};
}

TEST(Bullseye, AcceptsEvenRingsOnly)
{
    const std::pair<std::vector<int>, bool> cases[] = {
        {{4, 4, 4, 4, 4, 4, 4}, true},
        {{4, 4, 4, 4, 4, 8, 4, 4, 4, 4, 4}, true},
        {{6, 3, 6, 3, 6, 3, 6, 3, 6, 3, 6}, true},
        {{4, 4, 4, 4, 4, 13, 4, 4, 4, 4, 4}, false},
        {{4, 4, 4, 4, 4, 4, 4, 4, 10, 4, 4}, false},
        {{0, 4, 4, 4, 4, 4, 4}, false},
    };
    for (const auto& [runs, passes] : cases)
        EXPECT_EQ(MC_checkFinderBuffer(runs), passes) << testing::PrintToString(runs);
}

TEST(Bullseye, LocatesRoundRingsAndPassesOverSquareOnes)
{
    const GrayImage square = render(BARCODE_AZTEC, "A", {.option2 = 6, .moduleSize = 6});
    const GrayImage page = oneAboveTheOther(square, drawRings({120, 120}));
    for (const int step : {1, 2, 3}) {
        const auto eye = MC_locateFinder(wholeOf(page), step);
        ASSERT_TRUE(eye) << step;
        EXPECT_NEAR(eye->center.y, page.height() - 120, 1);
        EXPECT_NEAR(eye->size, 33, 1);
        EXPECT_FALSE(MC_locateFinder(wholeOf(square), step));
    }
}

TEST(Bullseye, BridgesAScratchButNotAMissingSector)
{
    // The patch covers rows 80 to 94 and so cuts the outer ring, which lies 27 to 33 pixels above
    // the centre at 120.
    for (const auto& [gap, found] : {std::pair{4, true}, {24, false}}) {
        GrayImage picture = drawRings({120, 120});
        paste(picture, GrayImage(gap, 15, kWhite), {120 - gap / 2, 80});
        const auto eye = MC_verifyFinderCircle(wholeOf(picture), {120, 120}, 66, kBullseyeRuns);
        ASSERT_EQ(eye.has_value(), found);
        if (eye) {
            EXPECT_THAT(eye->radii, testing::Each(testing::FloatNear(33, 1.5f)));
        }
    }
}

TEST(Bullseye, NeedsRoomAroundIt)
{
    // Only 17 pixels remain between the outer ring and the left edge.
    EXPECT_FALSE(MC_locateFinder(wholeOf(drawRings({50, 120})), 1));
}

} // namespace
} // namespace skaldo::test
