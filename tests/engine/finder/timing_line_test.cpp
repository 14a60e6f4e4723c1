/*
 * Tracks the module columns along the top edge of rendered QR Code symbols, from the centre of one
 * upper finder to that of the other. The positions found are compared with the known module
 * centres, on undamaged prints and on a damaged one. Wrong counts, wrong ends and noise must give
 * no track at all.
 */
#include "engine/finder/timing_line.h"

#include "support/engine/render.h"

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

constexpr int kModule = 10;
constexpr int kMargin = 20;

float centerOfModule(int index)
{
    // Pixel centres have whole coordinates, so module 0, which covers pixels 20 to 29, has its
    // centre at 24.5.
    return kMargin + kModule * (static_cast<float>(index) + 0.5f) - 0.5f;
}

GrayImage symbolOf(int version, bool inverted = false)
{
    return render(BARCODE_QRCODE, "A",
                  {.option2 = version, .moduleSize = kModule, .margin = kMargin, .inverted = inverted});
}

std::optional<TrackedModules> trackTopEdge(const GrayImage& picture, int dimension, int timingModules)
{
    return getTrackingPoints(picture, {centerOfModule(3), centerOfModule(3)},
                             {centerOfModule(dimension - 4), centerOfModule(3)}, 128, timingModules, 3);
}

void expectEveryColumn(const GrayImage& picture, int dimension)
{
    const auto track = trackTopEdge(picture, dimension, dimension - 14);
    ASSERT_THAT(track, testing::Optional(testing::SizeIs(dimension)));
    // A column that was not found becomes (0, 0), which is farther than the 3 pixels allowed from
    // every true centre, the least being 24.5.
    for (int i = 0; i < dimension; ++i)
        EXPECT_NEAR((*track)[i].value_or(TQPointF{}).x, centerOfModule(i), 0.3 * kModule) << "module " << i;
}

/** Paints over part of the horizontal timing pattern. */
void paint(GrayImage& picture, int column, int offset, int width, std::uint8_t gray)
{
    paste(picture, GrayImage(width, 3 * kModule, gray), {kMargin + column * kModule + offset, kMargin + 5 * kModule});
}

TEST(TimingLine, FindsEveryColumnOfTheSmallestAndTheLargestSymbol)
{
    expectEveryColumn(symbolOf(1), 21);
    expectEveryColumn(symbolOf(1, true), 21);
    expectEveryColumn(symbolOf(40), 177);
}

TEST(TimingLine, RepairsASpeckAndALostModule)
{
    GrayImage picture = symbolOf(4);
    // The timing pattern is dark in even columns. So this puts a dark speck in light column 11,
    // and the next line blanks dark column 18.
    paint(picture, 11, 7, 2, kBlack);
    paint(picture, 18, 0, kModule, kWhite);
    expectEveryColumn(picture, 33);
}

TEST(TimingLine, FailsWithoutTheExpectedPattern)
{
    GrayImage picture = symbolOf(4);
    EXPECT_FALSE(trackTopEdge(picture, 33, 23)) << "another count";
    // An assumed 35 moves the end to module 31, in the light ring of the finder, while the start
    // is in a dark centre.
    EXPECT_FALSE(trackTopEdge(picture, 35, 19)) << "ends of different colours";
    EXPECT_FALSE(trackTopEdge(picture, 60, 46)) << "outside the image";

    for (int offset = 0; offset < 16 * kModule; offset += 4)
        paint(picture, 9, offset, 2, offset % 8 ? kBlack : kWhite);
    EXPECT_FALSE(trackTopEdge(picture, 33, 19)) << "noise";
}

} // namespace
} // namespace skaldo::test
