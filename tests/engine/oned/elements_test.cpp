/*
 * Samples lines across small pictures and checks two stages: the grey values taken along a line,
 * and the bars and spaces cut from those values. The fixture holds the picture, the samples and
 * the cutter, so a test first changes the picture or the area, then extracts a line, and cuts
 * elements only once that has succeeded. The cutting tests compare widths in pixels with the bars
 * drawn. The sampling tests work out the expected value of each sample from the pixels around its
 * point.
 */
#include "engine/oned/elements.h"
#include "engine/oned/param_set.h"
#include "support/engine/render.h"
#include "support/engine/scan.h"

#include <algorithm>
#include <cmath>

namespace skaldo::test {
namespace {

using testing::ElementsAre;

constexpr int kMargin = 60;

class Line : public testing::Test {
protected:
    TQRectF whole() const { return {0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())}; }

    bool sample(const Segment& line, float step = 1)
    {
        // The bounds are worked out at the call, so a test may replace the picture first; a test
        // that sets the area narrows them.
        return samples.ONED_extractLine({picture, area.value_or(whole())}, line, step);
    }

    // The line starts and ends outside the picture and runs ten pixels below the top margin,
    // through the bars.
    bool sampleAcross(float step = 1) { return sample({{-50, kMargin + 10}, {1000, kMargin + 10}}, step); }

    /** In whole pixels, from the first bar at the margin to the last element but one. */
    static std::vector<int> barsOf(const Elements& elements)
    {
        // The light margin before the first bar starts further left and is dropped by its
        // position. Two pixels of slack keep the first bar when its edge comes out a little early.
        std::vector<int> widths;
        for (int i = 0; i + 1 < elements.size(); ++i) {
            if (elements.edge(i).x > kMargin - 2)
                widths.push_back(roundF(elements.toPixels(elements[i])));
        }
        return widths;
    }

    // Eight modules of 3 pixels: the widths 3, 6, 9, 3 and 3 fill columns 60 to 83.
    GrayImage picture = drawBars("12311", {.moduleSize = 3});
    std::optional<TQRectF> area;
    LineSamples samples;
    ElementCutter cutter;
};

TEST_F(Line, IsCutIntoTheSameWidthsAtAnyStepAndInEitherMode)
{
    // Half-pixel steps give two samples to a pixel, so 1 / step hands the cutter 2 and the widths
    // in pixels stay the same.
    for (const float step : {1.0f, 0.5f}) {
        ASSERT_TRUE(sampleAcross(step));
        for (const float threshold : {127, kEdgeMode})
            EXPECT_THAT(barsOf(cutter.ONED_extractElements(samples, threshold, {1 / step, 1 / step})),
                        ElementsAre(3, 6, 9, 3, 3));
    }
}

TEST_F(Line, ReadsTheSameFromItsOtherEnd)
{
    ASSERT_TRUE(sampleAcross());
    const Elements forward = cutter.ONED_extractElements(samples, 127);
    const Elements backward = forward.reversed();
    // Element 0 is the margin, so the bars start at 1. At one sample to a pixel a width of 30
    // means 3 pixels.
    EXPECT_THAT(backward.take<5>(1), ElementsAre(30, 30, 90, 60, 30));
    EXPECT_TRUE(backward.isSpace(0));
    EXPECT_FALSE(backward.isSpace(1));
    // Seen from the other end, element 1 begins at the right side of the last bar, 60 + 24 = 84,
    // and the space after the fifth element begins at 60, the left side of the first bar.
    EXPECT_NEAR(backward.edge(1).x, kMargin + 24, 1);
    EXPECT_NEAR(backward.edge(6).x, kMargin, 1);
}

TEST_F(Line, NoiseInsideAWideElementDoesNotMoveItsEdge)
{
    picture = drawBars("191", {.moduleSize = 3});
    // Column 72 lies within the space, which covers columns 63 to 89. A dip of 6 grey levels is
    // too faint to count as a bar.
    picture(kMargin + 12, kMargin + 10) -= 6;
    ASSERT_TRUE(sampleAcross());
    EXPECT_THAT(barsOf(cutter.ONED_extractElements(samples, kEdgeMode)), ElementsAre(3, 27, 3));
}

TEST_F(Line, TheWideCheckIgnoresAFaintMarkInsideASpace)
{
    picture = drawBars("341", {.moduleSize = 3});
    // Column 75 is in the middle of the 12 pixel space that covers columns 69 to 80.
    picture(kMargin + 15, kMargin + 10) -= 30;
    ASSERT_TRUE(sampleAcross());
    // Without the wide check the mark counts as a bar and splits the space, which makes five
    // elements of three.
    EXPECT_EQ(barsOf(cutter.ONED_extractElements(samples, kEdgeMode)).size(), 5);
    EXPECT_THAT(barsOf(cutter.ONED_extractElements(samples, kEdgeMode, {.wide = true})), ElementsAre(9, 12, 3));
}

TEST_F(Line, AMarginAtTheLinesMeanGreyIsOneSpaceUpToTheFirstBar)
{
    // As evening out the lighting leaves a wide light margin: no edge where the line starts, or where it ends.
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (x < kMargin || x >= kMargin + 24)
                picture(x, y) = 128;
        }
    }
    ASSERT_TRUE(sampleAcross());
    for (const Elements& elements : cutter.ONED_extractElements(samples, kEdgeMode).bothWays()) {
        // Five bars and spaces and a margin on either side. An edge found at the start or end of
        // the line would add to the seven.
        ASSERT_EQ(elements.size(), 7);
        EXPECT_TRUE(elements.isSpace(0));
        std::vector<int> bars;
        for (const int width : elements.take<5>(1))
            bars.push_back(roundF(elements.toPixels(static_cast<float>(width))));
        EXPECT_THAT(bars, elements.isReversed() ? ElementsAre(3, 3, 9, 6, 3) : ElementsAre(3, 6, 9, 3, 3));
    }
}

TEST_F(Line, FromBeyondThePicturesEdgeSamplesItsPixelsAsTheyAre)
{
    // Halfway between two pixels, each sample would blur the edges of the bars by half a pixel more.
    constexpr float kRow = kMargin + 10;
    for (const Segment& line : {Segment{{-50, kRow}, {1000, kRow}}, Segment{{-7.3f, kRow}, {1000, kRow}},
                                Segment{{1000, kRow}, {-50, kRow}}}) {
        ASSERT_TRUE(samples.ONED_extractLine({picture, whole()}, line, 1, 0, true));
        for (int i = 0; i < samples.count(); ++i) {
            const TQPointF at = samples.pointAt(static_cast<float>(i));
            // The start at -7.3 shows that the samples move onto whole columns instead of keeping
            // the fraction of the line's start.
            ASSERT_FLOAT_EQ(at.x, std::round(at.x)) << line.start.x << ", sample " << i;
            ASSERT_EQ(samples.values()[i], picture(toInt(at.x), toInt(kRow))) << line.start.x << ", sample " << i;
        }
    }
}

TEST_F(Line, AcrossThePictureSamplesEveryColumnItCrossesTheOutermostTwoIncluded)
{
    // A symbol cropped tight has its first or its last bar on the outermost column.
    constexpr float kRow = kMargin + 10;
    const float last = static_cast<float>(picture.width() - 1);
    // Lines that start or end exactly on column 0 are the tight case, where rounding could lose
    // the outermost sample.
    for (const Segment& line : {Segment{{-50, kRow}, {1000, kRow}}, Segment{{0, kRow}, {1000, kRow}},
                                Segment{{1000, kRow}, {-50, kRow}}, Segment{{1000, kRow}, {0, kRow}}}) {
        ASSERT_TRUE(samples.ONED_extractLine({picture, whole()}, line, 1, 0, true));
        const float first = samples.pointAt(0).x;
        const float end = samples.pointAt(static_cast<float>(samples.count() - 1)).x;
        // At a step of one pixel, as many samples as columns with the ends on the first and last
        // column leave no column out.
        EXPECT_EQ(samples.count(), picture.width()) << line.start.x << " to " << line.end.x;
        EXPECT_EQ(std::min(first, end), 0) << line.start.x << " to " << line.end.x;
        EXPECT_EQ(std::max(first, end), last) << line.start.x << " to " << line.end.x;
    }
}

TEST_F(Line, EachSampleBlendsTheFourPixelsAroundItsPoint)
{
    // Beyond the last column and row, the outermost pixels go on.
    const GrayImage noise = uniformNoise(45, 3);
    const auto pixel = [&](int x, int y) {
        return static_cast<float>(noise(std::clamp(x, 0, noise.width() - 1), std::clamp(y, 0, noise.height() - 1)));
    };
    // The reference value, worked out apart from the sampler. At x = 21.3 it takes 70 percent of
    // column 21 and 30 percent of column 22, then weighs the two rows in the same way.
    const auto blend = [&](TQPointF p) {
        const float x = std::clamp(p.x, 0.0f, static_cast<float>(noise.width() - 1));
        const float y = std::clamp(p.y, 0.0f, static_cast<float>(noise.height() - 1));
        const int column = static_cast<int>(std::floor(x));
        const int row = static_cast<int>(std::floor(y));
        const float across = x - static_cast<float>(column);
        const float down = y - static_cast<float>(row);
        const float top = (1 - across) * pixel(column, row) + across * pixel(column + 1, row);
        const float bottom = (1 - across) * pixel(column, row + 1) + across * pixel(column + 1, row + 1);
        return (1 - down) * top + down * bottom;
    };
    const TQRectF all = {0, 0, static_cast<float>(noise.width()), static_cast<float>(noise.height())};
    // The angles cover both axes, slanted lines, and lines that run backwards (181) or upwards
    // (-33).
    for (const float degrees : {0.0f, 7.0f, 30.0f, 45.0f, 90.0f, 100.0f, 181.0f, -33.0f}) {
        for (const float step : {1.0f, 0.7f}) {
            // Forty pixels either way take the line out of the picture: at 0 degrees it starts at
            // x = 21.3 - 40 = -18.7.
            const TQPointF along = unitVector(toRadians(degrees)) * 40.0f;
            const TQPointF through = {21.3f, 18.6f};
            // This call leaves the grey values unstretched, so they compare directly with the
            // blend.
            ASSERT_TRUE(samples.ONED_extractLineNoAWB({noise, all}, {through - along, through + along}, step));
            for (int i = 0; i < samples.count(); ++i) {
                const TQPointF at = samples.pointAt(static_cast<float>(i));
                ASSERT_NEAR(samples.values()[i], blend(at), 0.01f) << degrees << " degrees, sample " << i;
            }
        }
    }
}

TEST_F(Line, AlongARowBetweenTwoRowsEachSampleBlendsTheirPixelsBelowAndAbove)
{
    // From beyond the picture's edge the samples fall on whole columns, so only the two rows blend.
    const GrayImage noise = uniformNoise(90, 5);
    const TQRectF all = {0, 0, static_cast<float>(noise.width()), static_cast<float>(noise.height())};
    // The rows give no blend, a quarter of the lower row, and four fifths of it.
    for (const float y : {2.0f, 17.25f, 30.8f}) {
        for (const Segment& line : {Segment{{-50, y}, {1000, y}}, Segment{{-13.6f, y}, {61.2f, y}}}) {
            ASSERT_TRUE(samples.ONED_extractLine({noise, all}, line, 1, 0, true));
            const int row = static_cast<int>(y);
            const float down = y - static_cast<float>(row);
            // Collected for the whole line first, because the stretch below needs its darkest and
            // lightest value.
            std::vector<float> blends;
            for (int i = 0; i < samples.count(); ++i) {
                const TQPointF at = samples.pointAt(static_cast<float>(i));
                const int column = toInt(std::round(at.x));
                ASSERT_NEAR(at.x, static_cast<float>(column), 1e-4f) << y << ", sample " << i;
                const auto above = static_cast<float>(noise(column, row));
                blends.push_back(above + down * (static_cast<float>(noise(column, row + 1)) - above));
            }
            // The values are stretched to run from black to white.
            const auto [darkest, lightest] = std::ranges::minmax(blends);
            // The range is that of this line, not of the picture: with blends from 20 to 220, a
            // blend of 120 comes out at half of white.
            for (int i = 0; i < samples.count(); ++i) {
                ASSERT_NEAR(samples.values()[i], kWhite * (blends[i] - darkest) / (lightest - darkest), 0.01f)
                    << y << ", sample " << i;
            }
        }
    }
}

TEST_F(Line, IsUnusableWhenFlatOutsideOrNotANumber)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Row 10 lies in the margin above the bars, so all samples have the same grey.
    EXPECT_FALSE(sample({{0, 10}, {200, 10}}));
    // This line stays above the picture, the next has no length, and the last two have no usable
    // direction or position.
    EXPECT_FALSE(sample({{-100, -100}, {500, -1}}));
    EXPECT_FALSE(sample({{70, 70}, {70, 70}}));
    EXPECT_FALSE(sample({{std::nanf(""), 70}, {100, 70}}));
    EXPECT_FALSE(sample({{-kInfinity, 70}, {kInfinity, 70}}));

    // The area ends at column 55, before the first bar at 60, which leaves only flat margin to
    // sample.
    area = {0, 0, kMargin - 5, 200};
    EXPECT_FALSE(sampleAcross());
}

} // namespace
} // namespace skaldo::test
