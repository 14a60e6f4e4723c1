/*
 * Compares image filters with plain formulas evaluated pixel by pixel, and with small pictures
 * worked out by hand. changed runs a filter on a copy, so that one working in place can be
 * compared with its untouched input. The blur references build on each other: meanAlong averages
 * along one axis, boxMean applies it to both, and the unsharp mask is computed from that. The
 * later tests pin down rounding, window position and clipping.
 */
#include "engine/image/blur.h"
#include "engine/image/draw.h"
#include "engine/image/min_max.h"
#include "engine/image/pictures.h"
#include "engine/image/resample.h"
#include "engine/image/sharpen.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numeric>
#include <set>

namespace skaldo::test {
namespace {

using testing::Each;
using testing::ElementsAre;

template <typename Filter>
GrayImage changed(const GrayView& image, Filter filter)
{
    GrayImage copy(image);
    filter(copy);
    return copy;
}

TEST(Sharpening, EachFilterHasItsWeightsAndItsArea)
{
    // Wide enough for vector steps and a remainder, and a crop, so that its rows are not adjacent.
    const GrayImage page = noise(50, 12, 60, 130);
    const GrayView image = page.view().cropped({3, 2, 43, 8});
    GrayImage intoOther(image);
    sharpenEdgesHnoAlloc(image, intoOther, 0, 1);

    struct Case {
        const char* name;
        GrayImage result;
        RectI area;
        // Weights of the pixel itself, its left and right neighbours and each vertical neighbour.
        // In a flat area of 100, sharpenEdgesH gives 900 - 800 = 100, while sharpenEdges gives 600
        // - 400 = 200.
        int own, left, right, vertical, divisor = 1;
    };
    const Case cases[] = {
        {"sharpenEdges", sharpenEdges(image, 0, 2), {1, 1, 41, 5}, 6, -1, -1, -1},
        {"sharpenEdgesH", sharpenEdgesH(image, 2, 1), {1, 0, 41, 8}, 9, -4, -4, 0},
        {"sharpenEdgesV", sharpenEdgesV(image, 0, 2), {1, 1, 41, 6}, 4, 0, 0, -1},
        {"sharpenEdgesHnoAlloc", std::move(intoOther), {1, 1, 41, 5}, 3, -1, -1, 0},
        {"inPlaceH", changed(image, [](auto& i) { sharpenEdgesinPlaceH(i, 0, 1); }), {1, 1, 41, 5}, 3, -1, -1, 0},
        {"sharpenGS", changed(image, [](auto& i) { sharpenGS(i, 1); }), {1, 1, 41, 5}, 9, -2, -2, -2},
        {"unsharpMask2", unsharpMask2(image, 500), {0, 1, 41, 5}, 3, 0, -2, 0},
        {"g_blur", g_blur(image), {1, 1, 41, 6}, 1, 1, 1, 1, 5},
    };
    for (const Case& c : cases) {
        const GrayImage expected = picture(43, 8, [&](int x, int y) -> int {
            if (!c.area.contains({x, y}))
                return image(x, y);
            // Two areas touch the image's edge, one from x = 0 and one over all rows, and the
            // weights that fall outside are 0 there. On the right x + 1 is at most 42, the last
            // column, so a direct access will do.
            const int sum = c.own * image(x, y) + c.left * pixelNear(image, x - 1, y) + c.right * image(x + 1, y) +
                            c.vertical * (pixelNear(image, x, y - 1) + pixelNear(image, x, y + 1));
            return std::clamp(sum / c.divisor, 0, 255);
        });
        EXPECT_TRUE(samePixels(c.result, expected)) << c.name;
    }
}

TEST(Sharpening, LeavesImagesTooSmallForItsKernel)
{
    for (const int side : {0, 1, 2, 3}) {
        const GrayImage image = noise(side, side);
        EXPECT_TRUE(samePixels(sharpenEdges(image, 0, 2), image));
        EXPECT_TRUE(samePixels(unsharpMask2(image, 500), image));
    }
}

GrayImage meanAlong(const GrayView& image, PointI axis, int radius)
{
    return picture(image.width(), image.height(), [&](int x, int y) {
        double sum = 0;
        for (int d = -radius; d <= radius; ++d)
            sum += pixelNear(image, x + d * axis.x, y + d * axis.y);
        return std::lround(sum / (2 * radius + 1));
    });
}

GrayImage boxMean(const GrayView& image, int radius)
{
    // Rounding happens after each pass, so the order is part of the result; taking the columns
    // first could differ by a level.
    return meanAlong(meanAlong(image, {1, 0}, radius), {0, 1}, radius);
}

TEST(Blur, BoxIsTheRoundedMeanAtAnyRadius)
{
    for (const int darkest : {0, 250}) {
        const GrayImage image = noise(45, 21, darkest);
        for (const int radius : {0, 1, 2, 3, 7, 8, 60}) {
            const GrayImage blurred = changed(image, [&](auto& i) { boxBlur_4(i, i, radius); });
            EXPECT_TRUE(samePixels(blurred, boxMean(image, radius))) << radius;
            EXPECT_TRUE(samePixels(changed(image, [&](auto& i) { boxBlurH_4(i, i, radius); }),
                                   meanAlong(image, {1, 0}, radius)));
            EXPECT_TRUE(samePixels(changed(image, [&](auto& i) { boxBlurT_4(i, i, radius); }),
                                   meanAlong(image, {0, 1}, radius)));
        }
    }
}

TEST(Blur, ThreeBoxesComeCloseToAGaussian)
{
    // Variances of successive boxes add up, and a box of width w has (w * w - 1) / 12. Widths 5, 5
    // and 7 give 2 + 2 + 4 = 8, close to the 9 of a Gaussian with sigma 3.
    EXPECT_THAT(boxesForGauss(1, 3), ElementsAre(1, 1, 3));
    EXPECT_THAT(boxesForGauss(3, 3), ElementsAre(5, 5, 7));

    GrayImage step = picture(40, 3, [](int x, int) { return x < 20 ? kBlack : kWhite; });
    gaussBlur_4(step, step, 3);
    const auto gaussianStep = [](int x, int) { return 127.5 * std::erfc((19.5 - x) / (3 * std::sqrt(2))); };
    EXPECT_TRUE(samePixels(step, picture(40, 3, gaussianStep), 4));
}

TEST(Blur, GaussMatrixEndsAtTheRadius)
{
    const Plane<float> weights = G_makeGaussMatrix(2.5f);
    ASSERT_EQ(weights.bounds(), (RectI{0, 0, 7, 7}));
    // Row 0 is 3 from the centre and so beyond the radius of 2.5. The centre's weight fits a sigma
    // of a third of the radius: 1 / (2 * pi * 0.833 * 0.833) = 0.229.
    EXPECT_THAT(weights.row(0), Each(0));
    EXPECT_NEAR(weights(3, 3), 0.2292, 1e-4);
    EXPECT_NEAR(std::accumulate(weights.pixels().begin(), weights.pixels().end(), 0.0), 1, 0.01);
}

TEST(UnsharpMask, AmplifiesTheDifferenceFromTheBlur)
{
    const GrayImage image = noise(45, 21);
    const GrayImage wide = boxMean(image, 3);
    const auto amplified = [&](const GrayView& detail, int amount) {
        return picture(45, 21, [&](int x, int y) {
            // Amount 0 gives the wide blur and 100 the detail itself. With wide 100, detail 120
            // and amount 250 the result is 100 + 20 * 250 / 100 = 150.
            return std::clamp(wide(x, y) + (detail(x, y) - wide(x, y)) * amount / 100, 0, 255);
        });
    };
    for (const int amount : {0, 100, 250, 600, 9999}) {
        EXPECT_TRUE(
            samePixels(changed(image, [&](auto& i) { unsharpMask(i, i, 3, amount); }), amplified(image, amount)));
        EXPECT_TRUE(samePixels(changed(image, [&](auto& i) { unsharpMaskWithBlur(i, i, 3, amount, 1); }),
                               amplified(boxMean(image, 1), amount)));
    }

    const GrayImage low = noise(20, 6);
    EXPECT_TRUE(samePixels(changed(low, [](auto& i) { unsharpMaskWithBlur(i, i, 3, 600, 1); }), low));
}

GrayImage spotted(int background, RectI spot, int value)
{
    return picture(40, 12, [=](int x, int y) { return spot.contains({x, y}) ? value : background; });
}

TEST(MaxMin, SpotsGrowToTheLeftAndUpwards)
{
    const MaxMinPlanes dark = TQ_filterMaxMinAll(spotted(200, {5, 5, 1, 1}, 0));
    // A pixel takes the minimum over itself and the 3 columns and rows after it, so the spot at 5
    // shows from 2 to 5.
    EXPECT_TRUE(samePixels(dark.minimum, spotted(200, {2, 2, 4, 4}, 0)));
    // The mix is 127 less half the spread in the window: 127 - 200 / 2 = 27.
    EXPECT_TRUE(samePixels(dark.mix, spotted(127, {2, 2, 4, 4}, 27)));
    EXPECT_THAT(dark.maximum.pixels(), Each(200));

    const MaxMinPlanes atEdge = TQ_filterMaxMinAll(spotted(200, {0, 11, 1, 1}, 250));
    EXPECT_TRUE(samePixels(atEdge.maximum, spotted(200, {0, 8, 1, 4}, 250)));
    EXPECT_THAT(TQ_filterMaxMinAll(picture({{9, 30}})).maximum.pixels(), ElementsAre(30, 30));
}

TEST(MaxMin, EachModeHasItsWindow)
{
    const auto filtered = [](int value, MaxMinMode mode) {
        return changed(spotted(90, {5, 5, 1, 1}, value), [=](auto& i) { TQ_filterMaxMin(i, i, mode); });
    };
    // Here the window reaches to the left and down, so the spot spreads right to column 8 and up
    // to row 2.
    EXPECT_TRUE(samePixels(filtered(10, MaxMinMode::Minimum), spotted(90, {5, 2, 4, 4}, 10)));
    EXPECT_TRUE(samePixels(filtered(99, MaxMinMode::Maximum), spotted(90, {5, 2, 4, 4}, 99)));
    // A centred window of 3 by 3: 127 - (90 - 10) / 2 = 87.
    EXPECT_TRUE(samePixels(filtered(10, MaxMinMode::Contrast), spotted(127, {4, 4, 3, 3}, 87)));
}

TEST(Resampling, HalvingQuartersEachPixelAndDropsOddEdges)
{
    const GrayImage image = picture({{1, 2, 255, 255, 9}, {3, 4, 255, 255, 9}, {9, 9, 9, 9, 9}});
    // Pixels are divided by 4 before they are added: 0 + 0 + 0 + 1 = 1 where the mean is 2.5, and
    // 4 * 63 = 252 for white.
    EXPECT_TRUE(samePixels(TQ_ScaleDown2X(image), picture({{1, 252}})));
    EXPECT_TRUE(samePixels(TQ_ScaleDown2X(picture(58, 4, [](int x, int y) { return x / 2 * 8 + y / 2 * 4; })),
                           picture(29, 2, [](int x, int y) { return x * 8 + y * 4; })));
    EXPECT_TRUE(TQ_ScaleDown2X(noise(9, 1)).empty());
}

TEST(Resampling, RowsAreAveragedInWholeGroups)
{
    const GrayImage image = picture(3, 10, [](int x, int y) { return 100 * x + 5 * y; });
    EXPECT_TRUE(samePixels(resizeH2Crop(image, {1, 1, 2, 5}), picture({{107, 207}, {117, 217}})));
    // The crop is clipped to column 2 and rows 4 to 9. One group of 4 fits: 220, 225, 230 and 235
    // average 227.5, cut to 227.
    EXPECT_TRUE(samePixels(resizeH4Crop(image, {2, 4, 9, 9}), picture({{227}})));
    EXPECT_TRUE(samePixels(resizeH8Crop(image, {1, 1, 2, 9}), picture({{122, 222}})));
    EXPECT_TRUE(samePixels(resizeH4(image), picture({{7, 107, 207}, {27, 127, 227}})));
}

TEST(Resampling, SumsOfRowsAreStretchedToANegative)
{
    const GrayImage image = picture({{50, 100, 250}, {50, 200, 250}, {7, 7, 7}});
    // Sums of 100, 300 and 500 map to 255, 127.5 and 0, and the last argument settles whether the
    // middle becomes 128 or 127.
    EXPECT_THAT(resizeHnCrop(image, image.bounds(), 2, false).pixels(), ElementsAre(255, 128, 0));
    EXPECT_THAT(resizeHnCrop(image, image.bounds(), 2, true).pixels(), ElementsAre(255, 127, 0));
    // Equal sums have no spread to divide by and give 0.
    EXPECT_THAT(resizeHnCrop(image, {0, 2, 3, 1}, 1, false).pixels(), ElementsAre(0, 0, 0));
    EXPECT_TRUE(resizeHnCrop(image, image.bounds(), 4, false).empty());
}

TEST(Resampling, ARowIsCopiedOrSmoothed)
{
    const GrayImage image = picture({{1, 1, 1, 1}, {3, 255, 0, 9}});
    EXPECT_THAT(getRow(image, 1), ElementsAre(3, 255, 0, 9));
    // The shares are cut before they are added: 255 / 4 + 0 + 9 / 4 becomes 63 + 0 + 2 = 65. Both
    // ends are copied.
    EXPECT_THAT(getRow(image, 1, RowMode::Smooth), ElementsAre(3, 127, 65, 9));
}

TEST(Drawing, ALineLeavesOutItsEndAndTheImagesEdges)
{
    GrayImage image(20, 20, 0);
    g_drawLine(image, {10, 10}, {14, 10}, 1);
    // Rows 3 to 16 are drawn, so 3 rows at either end stay free, which is also why the line in row
    // 2 below leaves no trace.
    g_drawLine(image, {5, -50}, {5, 50}, 2);
    g_drawLine(image, {8, 8}, {8, 8}, 3);
    g_drawLine(image, {0, 2}, {19, 2}, 4);
    EXPECT_TRUE(samePixels(image, picture(20, 20, [](int x, int y) {
                               return RectI{10, 10, 4, 1}.contains({x, y}) + 2 * RectI{5, 3, 1, 14}.contains({x, y});
                           })));
}

TEST(Drawing, TextFillsWholeCellsAndIsClipped)
{
    GrayImage image(14, 4, 5);
    // Text cells are 8 by 8, so rows -5 to 2 are covered and the image shows the last 3 rows of
    // the glyph. The second character leaves just background in the visible part of its cell.
    g_drawText(image, {1, -5}, "L\xe9", 1, 0);
    EXPECT_TRUE(samePixels(image, picture({{5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           {5, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                                           {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}})));

    std::set<std::vector<std::uint8_t>> glyphs;
    for (char character = ' '; character <= '~'; ++character) {
        GrayImage cell(8, 8);
        g_drawText(cell, {}, {&character, 1}, 1, 0);
        EXPECT_TRUE(glyphs.emplace(cell.pixels().begin(), cell.pixels().end()).second) << character;
    }
}

} // namespace
} // namespace skaldo::test
