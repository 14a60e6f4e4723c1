/*
 * Checks the steps that give a grey picture usable levels: white balance, thresholds, the evening
 * out of uneven light, and the making of a working image. The tests build small pictures whose
 * results can be worked out by hand and mostly compare every pixel exactly, so a change in
 * rounding makes them fail. G_equalizeIllumination and G_equalizeIllumination_old change the
 * picture in place, so each call gets a fresh one.
 */
#include "engine/image/equalize.h"
#include "engine/image/levels.h"
#include "engine/image/pictures.h"
#include "engine/image/threshold.h"
#include "engine/working_image.h"

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using testing::Each;
using testing::ElementsAre;

TEST(WhiteBalance, SpreadsEveryContrastOverAllLevels)
{
    for (int contrast = 1; contrast <= kWhite; ++contrast) {
        // Centres the ramp in the range so that both ends fit in a byte: a contrast of 100 runs
        // from 77 to 177.
        const int darkest = (kWhite - contrast) / 2;
        GrayImage ramp = picture(contrast + 1, 1, [&](int x, int) { return darkest + x; });
        // The darkest level goes to 0 and the rest are spread by 256 / contrast, cut off at 255:
        // with a contrast of 2 the levels become 0, 128 and 255.
        const GrayImage expected =
            picture(contrast + 1, 1, [&](int x, int) { return std::min(x * 256 / contrast, 255); });
        ASSERT_TRUE(samePixels(whiteBalanced(ramp), expected)) << contrast;
        autoWB(ramp.pixels());
        ASSERT_TRUE(samePixels(ramp, expected)) << contrast;
    }
}

TEST(WhiteBalance, MakesAFlatCropBlackAndLeavesWhatIsAroundIt)
{
    GrayImage image = picture({{77, 77, 200}, {77, 77, 9}});
    autoWB(image.view().cropped({0, 0, 2, 2}));
    // An empty crop must change nothing.
    autoWB(image.view().cropped({}));
    EXPECT_THAT(image.pixels(), ElementsAre(0, 0, 200, 0, 0, 9));
}

TEST(Threshold, LiesBetweenTheExtremesOfTheArea)
{
    const GrayImage image = picture({{0, 10, 50}, {255, 90, 201}});
    // Half the sum of the extremes, rounded down: (10 + 201) / 2 = 105. The next area is first cut
    // to the image, which leaves 50 and 201 and so 125. An empty one gives 127.
    EXPECT_EQ(getThreshold(image, {1, 0, 2, 2}), 105);
    EXPECT_EQ(getThreshold(image, {2, -5, 99, 99}), 125);
    EXPECT_EQ(getThreshold(image, {1, 0, 0, 2}), 127);

    const GrayImage block = picture(64, 1, [](int x, int) { return x + 3; });
    EXPECT_EQ(TQ_getMinMax64Neon(block.pixels().first<64>()), (GrayRange{3, 66}));
}

TEST(Threshold, HistogramLevelsPartTwoClasses)
{
    const Histogram histogram = histogramOf(picture({{40, 50, 50, 60, 200, 210}}));
    // The level is the lightest of the dark class: 40 to 60 lie on one side, 200 and 210 on the
    // other.
    EXPECT_EQ(otsuLevel(histogram), 60);
    EXPECT_EQ(otsuLevel(histogramOf(GrayImage(4, 4, 90))), 0);
    EXPECT_EQ(balancedLevel(histogramOf(picture({{10, 20, 30, 40, 250}}))), 31);
    // Both ends of the range count: 50, 50, 60 and 200 are 4 pixels with a sum of 360.
    EXPECT_EQ(Otsu_Px(50, 200, histogram), 4);
    EXPECT_EQ(Otsu_Mx(50, 200, histogram), 360);
    // The larger values at the two ends are passed over, and of the equal ones inside the first
    // wins.
    EXPECT_EQ(Otsu_findMax(std::vector<float>{5, 1, 3, 3, 9}), 2);
}

TEST(Threshold, BradleysFindsInkInLightAndShade)
{
    const auto isInk = [](int x, int y) { return x % 16 == 8 && y % 16 == 8; };
    // Ink at x = 120 has 200 * 0.7 = 140 and is lighter than the paper's 80 at the left edge, so
    // no single threshold could part them.
    GrayImage image = picture(128, 32, [&](int x, int y) { return (80 + x) * (isInk(x, y) ? 0.7 : 1); });
    G_bradleysThreshold(image);
    EXPECT_TRUE(samePixels(image, picture(128, 32, [&](int x, int y) { return isInk(x, y) ? kBlack : kWhite; })));
}

/** Squares of 4 pixels, 60 levels apart, under a light that grows to the right and downwards. */
GrayImage unevenlyLitCheckerboard()
{
    // Dark squares reach 167 at the lower right while a light one near the upper left has only 81.
    return picture(300, 200, [](int x, int y) { return 20 + x / 3 + y / 4 + (x / 4 + y / 4) % 2 * 60; });
}

TEST(Equalization, LetsOneThresholdServeTheWholeImage)
{
    const auto expectSeparated = [](const GrayView& image) {
        int misjudged = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < 256; ++x)
                misjudged += (image(x, y) > 128) != ((x / 4 + y / 4) % 2 == 1);
        }
        EXPECT_EQ(misjudged, 0);
        const GrayRange range = grayRange(image);
        EXPECT_TRUE(range.darkest <= 2 || range.lightest >= 254);
    };

    GrayImage image = unevenlyLitCheckerboard();
    G_equalizeIllumination(image);
    expectSeparated(image);

    image = unevenlyLitCheckerboard();
    G_equalizeIllumination_old(image);
    expectSeparated(image);
}

TEST(Equalization, CanTakeATilesLevelFromItsHistogram)
{
    constexpr EqualizeOptions kOptions{.tile = 2, .level = TileLevel::Histogram, .stretch = false};
    GrayImage balanced = picture({{10, 20}, {30, 110}});
    // The tile's level, here 30, moves to 128 and the other pixels by the same 98. The returned
    // 100 is the contrast, 110 - 10.
    EXPECT_EQ(G_equalizeIllumination(balanced, kOptions), 100);
    EXPECT_THAT(balanced.pixels(), ElementsAre(108, 118, 128, 208));

    GrayImage otsu = picture({{10, 20}, {40, 110}});
    G_equalizeIllumination_old(otsu, kOptions);
    EXPECT_THAT(otsu.pixels(), ElementsAre(98, 108, 128, 198));
}

TEST(Equalization, InterpolatesBetweenTheMiddlesOfTiles)
{
    // The levels 100 and 200 hold at the tiles' middles, x = 32 and 96, and run evenly between
    // them: at x = 64 the level is 150, so 200 becomes 127 + 50 = 177.
    GrayImage across = picture(130, 65, [](int x, int) { return x < 64 ? 100 : 200; });
    G_equalizeIllumination(across, {.stretch = false});
    EXPECT_TRUE(samePixels(across, picture(130, 65, [](int x, int) {
                               return 127 + (x < 64 ? 0 : 100) - std::clamp(x - 32, 0, 64) * 100 / 64;
                           })));

    // Above the first middle the slope goes on.
    GrayImage down = picture(65, 130, [](int, int y) { return y < 64 ? 100 : 164; });
    G_equalizeIllumination(down, {.stretch = false});
    // At y = 0 the level has fallen to 100 - 32 = 68, which gives 127 + 32 = 159. From y = 96 on
    // it stays at 164 and the result at 127.
    EXPECT_TRUE(
        samePixels(down, picture(65, 130, [](int, int y) { return 127 + (y < 64 ? 0 : 64) - std::min(y - 32, 64); })));

    GrayImage blocks = picture(130, 65, [](int x, int) { return x < 64 ? 100 : 200; });
    G_equalizeIllumination_old(blocks, {.centred = false});
    EXPECT_THAT(blocks.pixels(), Each(128));
}

TEST(Equalization, StretchesAboutMidGrey)
{
    GrayImage image = picture(64, 64, [](int x, int) { return x < 3 ? 100 + x * 40 : 141; });
    EXPECT_EQ(G_equalizeIllumination(image), 80);
    // 141 lands on 128, and one factor of about 3.1 widens both sides: 41 below gives 1, 39 above
    // gives 248.
    EXPECT_THAT(image.row(9).first(4), ElementsAre(1, 124, 248, 128));
}

TEST(WorkingImage, IsRefusedWithoutContrastInAnyTile)
{
    const auto isAccepted = [](PointI spot, int contrast, const EngineSettings& settings = {}, int height = 120) {
        GrayImage image(400, height, 100);
        // The raised pixel alone makes the contrast, of which 48 is just enough.
        image(spot.x, spot.y) += contrast;
        return makeWorkingImage(image, settings).has_value();
    };
    EXPECT_TRUE(isAccepted({10, 10}, 48));
    EXPECT_FALSE(isAccepted({10, 10}, 47));
    EXPECT_FALSE(isAccepted({10, 11}, 100)) << "odd rows are not looked at";
    EXPECT_TRUE(isAccepted({10, 100}, 48)) << "below the last whole tile";
    EXPECT_TRUE(isAccepted({399, 10}, 48)) << "right of the last whole tile";
    EXPECT_TRUE(isAccepted({10, 10}, 0, {.g_equalizeIllumination = false}));
    EXPECT_TRUE(isAccepted({10, 10}, 0, {}, 64)) << "too small to be equalised";
}

TEST(WorkingImage, IsTurnedAndThenFilteredAsTheFlagsAsk)
{
    GrayImage image(10, 10, 50);
    image(4, 5) = 60;
    const auto aroundSpot = [&](std::uint32_t filter) {
        // Dereferenced without a check: at 10 x 10 pixels the image is too small to be equalised,
        // so its low contrast does not get it refused.
        const GrayImage working = *makeWorkingImage(image, {.globalFlags = filter | kGlobalFlagRotate180});
        // Half a turn takes (4, 5) to (9 - 4, 9 - 5) = (5, 4). The other two are its left and
        // upper neighbours, which show in which direction a filter works.
        return std::vector<int>{working(5, 4), working(4, 4), working(5, 3)};
    };
    EXPECT_THAT(aroundSpot(0), ElementsAre(60, 50, 50));
    EXPECT_THAT(aroundSpot(kGlobalFlagUnsharpMask), ElementsAre(80, 30, 50));
    EXPECT_THAT(aroundSpot(kGlobalFlagSharpenVerticalEdges), ElementsAre(140, 100, 90));
    EXPECT_THAT(aroundSpot(kGlobalFlagSharpenEdges), ElementsAre(160, 90, 90));
}

} // namespace
} // namespace skaldo::test
