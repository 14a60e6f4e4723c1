/*
 * Checks measuring functions on pictures whose answer can be calculated: pixels at fractional
 * points, centres of discs, Sobel gradients and their cell histograms, the angle of bars, and the
 * direction and pitch of a grid. The Sobel tests build on each other: gradients are compared with
 * a plain loop, cells are checked on ramps of one direction, and the rows of SobelCells are held
 * against the cells of a whole image. Further tests feed flat, tiny, empty or non-finite input,
 * for which the functions must still end with a defined result.
 */
#include "engine/image/bar_angle.h"
#include "engine/image/blob_center.h"
#include "engine/image/fft_grid.h"
#include "engine/image/pictures.h"
#include "engine/image/pixel.h"
#include "engine/image/sobel.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace skaldo::test {
namespace {

using testing::Each;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(PixelAccess, InterpolatesWithinEachFormsInterior)
{
    // Linear in x and in y, so interpolation gives the formula's own value, which stays below the
    // 255 that marks a point outside. The page goes on for two columns beyond the crop, so a read
    // past the crop's edge would show as a page pixel.
    const GrayImage page = picture(12, 8, [](int x, int y) { return 10 * x + x * y; });
    const GrayView image = page.view().cropped({0, 0, 10, 8});
    struct Case {
        TQPointF p;
        float asFloat;
        int truncated;
        int fixedPoint;
    };
    // The forms differ near the edges: (0.5, 4) is 10 * 0.5 + 0.5 * 4 = 7 for G_getPixel_i but
    // outside for the other two. Outside is 0 for G_imageGetF and 255 for the rest. The last
    // column and the last row count as outside in all three.
    const Case cases[] = {
        {{3, 4}, 42, 42, 42},       {{3.5f, 2.25f}, 42.875f, 42, 42},
        {{0.5f, 4}, 255, 0, 7},     {{1, 1}, 11, 0, 11},
        {{2, 2}, 24, 24, 24},       {{8, 6}, 128, 128, 128},
        {{8.5f, 6}, 136, 0, 136},   {{8, 6.5f}, 132, 0, 132},
        {{9, 4}, 255, 0, 255},      {{4, 7}, 255, 0, 255},
        {{-3, 4}, 255, 0, 255},     {{kNaN, 4}, 255, 0, 255},
        {{4, kNaN}, 255, 0, 255},   {{kInfinity, 4}, 255, 0, 255},
        {{4, -1e30f}, 255, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(G_getPixel_f(image, c.p), c.asFloat);
        EXPECT_EQ(G_imageGetF(image, c.p), c.truncated);
        EXPECT_EQ(G_getPixel_i(image, c.p), c.fixedPoint);
    }
}

TEST(BetterCenter, FindsTheMiddleOfADarkOrLightDisc)
{
    for (const bool light : {false, true}) {
        // Comparing with light swaps the levels, so one formula draws a dark disc on light ground
        // and the reverse.
        const GrayImage image =
            picture(40, 30, [&](int x, int y) { return (std::hypot(x - 22, y - 13) < 7) == light ? 220 : 20; });
        // The start lies 4 pixels across and 3 down from the centre, so 5 away and still inside
        // the radius of 7.
        EXPECT_LT(distanceF(TQ_findBetterCenter(image, {18, 16}, 0.25f, 128), {22, 13}), 0.25f);
    }
}

TEST(BetterCenter, EndsOnAnyInput)
{
    const GrayImage white(41, 21, kWhite);
    // With no edge to stop at, the middle of the image comes out: 40 / 2 and 20 / 2. A third
    // argument of 0 gives back the start.
    EXPECT_EQ(TQ_findBetterCenter(white, {3, 3}, 0.25f, 128), (TQPointF{20, 10}));
    EXPECT_EQ(TQ_findBetterCenter(white, {3, 3}, 0, 128), (TQPointF{3, 3}));
    EXPECT_TRUE(std::isnan(TQ_findBetterCenter(white, {kNaN, kInfinity}, 0.25f, 128).x));
}

TEST(Sobel, GivesEveryGradientsStrengthAndDirection)
{
    const GrayImage image = noise(72, 60);
    const TQSobelImage sobel = TQ_SobelNeon(image, image.bounds());
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 72; ++x) {
            int gx = 0;
            int gy = 0;
            // The rectangle leaves out the outermost pixels, which lack a neighbour; there gx and
            // gy stay 0 and so must the magnitude.
            for (int d = -1; d <= 1 && RectI{1, 1, 70, 58}.contains({x, y}); ++d) {
                gx += (2 - std::abs(d)) * (image(x - 1, y + d) - image(x + 1, y + d));
                gy += (2 - std::abs(d)) * (image(x + d, y - 1) - image(x + d, y + 1));
            }
            // The magnitude is the sum of the squares, without a root.
            ASSERT_EQ(sobel.magnitude(x, y), gx * gx + gy * gy) << x << ", " << y;
            ASSERT_LT(sobel.angle(x, y), 180);
            // Truncating leaves the angle half a degree short on average.
            const double error = std::remainder(sobel.angle(x, y) + 0.5 - toDegrees(std::atan2(gy, gx)), 180);
            // Directions repeat after 180 degrees, hence the remainder: an angle of 135 against
            // -45 from atan2 gives 180.5, which wraps to 0.5.
            ASSERT_LT(std::abs(error), 0.6) << gx << ", " << gy;
        }
    }
}

TEST(Sobel, CellsSumTheGradientsByDirection)
{
    struct Case {
        PointI slope;
        int angle;
        // The angle divided by 5, such as 135 / 5 = 27.
        int bin;
    };
    for (const Case c : {Case{{2, 0}, 0, 0}, {{-2, 0}, 0, 0}, {{0, 2}, 90, 18}, {{1, 1}, 45, 9}, {{1, -1}, 135, 27}}) {
        // Counting x from 36 keeps these ramps within a byte: a slope of 2 across runs from 56 to
        // 198.
        const GrayImage ramp =
            picture(72, 50, [&](int x, int y) { return 128 + c.slope.x * (x - 36) + c.slope.y * y; });
        const TQSobelImage sobel = TQ_Sobel(ramp, ramp.bounds(), 20);
        EXPECT_EQ(sobel.angle(30, 30), c.angle);
        // Only whole cells are made: 72 / 20 = 3 across and 50 / 20 = 2 down.
        ASSERT_EQ(sobel.cells.bounds(), (RectI{0, 0, 3, 2}));

        const TQSobelCell& cell = sobel.cells(2, 1);
        EXPECT_EQ((RectI{cell.x0, cell.y0, cell.size, cell.size}), (RectI{40, 20, 20, 20}));
        // All pixels of this inner cell have the same gradient. For a slope of 2 across, gx is 4 *
        // -4 = -16, the magnitude 256 and the total 400 * 256 = 102400.
        const float total = 20 * 20 * sobel.magnitude(30, 30);
        std::array<float, kSobelBinCount> expected{};
        expected[c.bin] = total;
        EXPECT_EQ(cell.histogram, expected);
        // Smoothing leaves the full bin as it is and gives both neighbours three quarters of it.
        // The bins form a ring, so the modulo finds the last one below bin 0.
        expected[c.bin + 1] = expected[(c.bin + kSobelBinCount - 1) % kSobelBinCount] = 0.75f * total;
        EXPECT_EQ(cell.smoothedHistogram, expected);
    }
}

TEST(Sobel, CellsMadeOnDemandAreThoseOfTheWholeImage)
{
    // Wide enough for the cells of a row to be built in several groups, the last one short.
    for (const int width : {77, 1213}) {
        const GrayImage image = noise(width, 36);
        const TQSobelImage whole = TQ_Sobel(image, image.bounds(), 12);
        SobelCells cells(image, 12);
        ASSERT_EQ(cells.cellsX(), whole.cellsX());
        ASSERT_EQ(cells.cellsY(), whole.cellsY());
        // Out of order and with row 1 twice, because a row must not depend on which rows were
        // asked for before.
        for (const int y : {1, 2, 0, 1}) {
            for (int x = 0; x < cells.cellsX(); ++x) {
                EXPECT_EQ(cells.row(y)[x].smoothedHistogram, whole.cells(x, y).smoothedHistogram)
                    << width << ": " << x << ", " << y;
            }
        }
    }
}

TEST(Sobel, BinsAreCentredOnMultiplesOfFiveDegrees)
{
    // 178 and 2 both belong to bin 0, while 3 falls into bin 1 and 177 into bin 35. All magnitudes
    // are 1, so the bins simply count pixels.
    TQSobelImage sobel{picture({{178, 2}, {3, 177}}), {2, 2, 1}};
    TQ_SobelBuildHistograms(sobel, 2);
    const auto& bins = sobel.cells(0, 0).histogram;
    EXPECT_THAT((std::array{bins[35], bins[0], bins[1]}), testing::ElementsAre(1, 2, 1));
}

TEST(Sobel, AlignsItsAreaWithoutLeavingTheImage)
{
    const GrayImage image = noise(120, 30);
    const auto areaFor = [&](RectI asked) {
        const TQSobelImage sobel = TQ_Sobel(image, asked, 24);
        return RectI{sobel.left, sobel.top, sobel.width(), sobel.height()};
    };
    // The left edge goes to the nearest multiple of 8 and the width down to whole cells: 13
    // becomes 16 and 100 becomes 96. Top and height are only cut to the image.
    EXPECT_EQ(areaFor({13, 2, 100, 20}), (RectI{16, 2, 96, 20}));
    EXPECT_EQ(areaFor({11, 0, 24, 1}), (RectI{8, 0, 24, 1}));
    EXPECT_EQ(areaFor({60, 10, 500, 500}), (RectI{64, 10, 48, 20}));
    EXPECT_TRUE(areaFor({0, 0, 23, 30}).empty());

    const GrayImage narrow = noise(29, 5);
    // Moving 5 to 8 would end the area at 32, beyond the width of 29, so the left edge stays.
    EXPECT_EQ(TQ_Sobel(narrow, {5, 0, 24, 5}, 24).left, 5);
}

TEST(Sobel, OneFormDropsWeakGradientsAndTheEndsOfBlocks)
{
    // In row 2 the gradient is 4 * 12 = 48 on the left, which is dropped, and 4 * 13 = 52 on the
    // right, which is kept.
    const GrayImage image = picture(48, 6, [](int x, int y) { return y < 3 ? 0 : x < 12 ? 12 : 13; });
    const TQSobelImage sobel = TQ_SobelNeonH(image, image.bounds());
    EXPECT_THAT(sobel.angle.row(2).first(11), Each(0));
    // Columns 22 and 23 have the same gradient as those beside them, yet come out as 0.
    EXPECT_THAT(sobel.angle.row(2).subspan(21, 4), testing::ElementsAre(90, 0, 0, 90));
    EXPECT_THAT(sobel.magnitude.row(2).subspan(21, 2), testing::ElementsAre(52 * 52, 0));
}

TEST(BarAngle, PointsAcrossTheBarsInTheMiddleOfTheArea)
{
    for (const float degrees : {0.0f, 22.5f, 45.0f, 90.0f, 135.0f, 163.125f}) {
        const GrayImage image = picture(200, 100, [&](int x, int y) {
            // Left of x = 100 the bars are turned by another 60 degrees. The area starts at x =
            // 70, so these foreign bars lie inside it but away from its middle.
            const float across = dot(toPointF({x, y}), unitVector(toRadians(x < 100 ? degrees + 60 : degrees)));
            return 128 + 100 * std::sin(across * 0.6f);
        });
        EXPECT_EQ(g_detectBarcodeAngle(image, {70, 0, 130, 100}), degrees);
    }
}

TEST(BarAngle, IsNotFoundInFlatOrTinyAreas)
{
    EXPECT_FALSE(g_detectBarcodeAngle(GrayImage(80, 80, 90), {0, 0, 80, 80}));
    EXPECT_FALSE(g_detectBarcodeAngle(noise(80, 80), {0, 0, 80, 6}));
    EXPECT_FALSE(g_detectBarcodeAngle(noise(80, 80), {}));
}

TEST(FftGrid, SeesAnAlignedGridThroughItsDiagonals)
{
    for (const int side : {32, 56, 136}) {
        // The sides are multiples of the period of 8, so the grid's waves fall on whole
        // frequencies. The diagonal ones are reported, with a pitch of 8 / sqrt(2), about 5.66.
        const GrayImage tile = picture(side, side, [](int x, int y) { return x % 8 < 3 && y % 8 < 3 ? 30 : 220; });
        for (const float threshold : {128.0f, -1.0f}) {
            const TQGridDirection grid = fft2d_byte_float(tile, threshold);
            const double pitch = 8 / std::sqrt(2);
            EXPECT_TRUE(grid.found);
            EXPECT_NEAR(toDegrees(grid.direction1), 45, 1e-3);
            EXPECT_NEAR(toDegrees(grid.direction2), 135, 1e-3);
            EXPECT_NEAR(grid.pitch1, pitch, 1e-3);
            EXPECT_NEAR(grid.pitch2, pitch, 1e-3);
        }
    }
}

TEST(FftGrid, LeavesOutTheWaveOfTwoPixels)
{
    // Small round dots in a chessboard of 4-pixel cells: their overtone of two pixels outweighs the grid's own waves,
    // which a tile of 36 pixels cuts between two frequencies.
    const GrayImage tile = picture(36, 36, [](int x, int y) {
        const int across = (x + 2) % 4;
        const int down = (y + 2) % 4;
        const bool dot = ((x + 2) / 4 + (y + 2) / 4) % 2 == 0 && std::abs(across - 2) + std::abs(down - 2) <= 1;
        return dot ? 30 : 220;
    });
    const TQGridDirection grid = fft2d_byte_float(tile, 128);
    EXPECT_TRUE(grid.found);
    // 36 / 8 = 4.5 periods fit in the tile, so the direction is only met roughly, hence the wide
    // tolerance.
    EXPECT_NEAR(toDegrees(grid.direction1), 45, 10);
    EXPECT_NEAR(toDegrees(grid.direction2), 135, 10);
    EXPECT_GT(std::min(grid.pitch1, grid.pitch2), 4);
}

TEST(FftGrid, NeedsTwoWavesOfLikeLengthInAUsableTile)
{
    const auto waves = [](TQPointF first, TQPointF second) {
        return picture(64, 64, [=](int x, int y) {
            // The components of first and second thus count periods per 64 pixels along x and y.
            const TQPointF phase = toPointF({x, y}) * (2 * kPi / 64);
            return 128 + 60 * (std::cos(dot(first, phase)) + std::cos(dot(second, phase)));
        });
    };
    const GrayImage square = waves({8, 3}, {-3, 8});
    const TQGridDirection grid = fft2d_byte_float(square, -1);
    EXPECT_TRUE(grid.found);
    EXPECT_NEAR(grid.direction1, std::atan2(8, 3), 1e-5);
    EXPECT_NEAR(grid.direction2 - grid.direction1, kPi / 2, 1e-5);

    // Lengths of about 8.5 and 5.4 are too unlike to make a grid.
    EXPECT_FALSE(fft2d_byte_float(waves({8, 3}, {-2, 5}), -1).found);
    for (const RectI& crop : {RectI{0, 0, 63, 64}, RectI{0, 0, 64, 3}, RectI{}})
        EXPECT_FALSE(fft2d_byte_float(square.view().cropped(crop), 128).found);
    // A tile of 2 x 5 is accepted, and its pitch must still be positive.
    EXPECT_GT(fft2d_byte_float(square.view().cropped({0, 0, 2, 5}), 128).pitch1, 0);
}

TEST(FftGrid, BenchPrintsItsTime)
{
    testing::internal::CaptureStdout();
    fftBench(8, 4);
    // The time differs from run to run, so only its form is compared.
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::MatchesRegex("Benchmarking FFT size 8 x 4 \\.\\.\\.   [0-9]+\\.[0-9]{6}\n"));
}

} // namespace
} // namespace skaldo::test
