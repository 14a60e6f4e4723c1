/*
 * Compares the fast searches for dark pixels in columns and rows with a plain loop over the same
 * pixels. All views share one set of column runs while threshold and polarity change, so anything
 * learnt under one setting and wrongly used under another shows up as a difference.
 */
#include "engine/dm/binary_view.h"

#include <gtest/gtest.h>

#include <random>

namespace skaldo::dm {
namespace {

/** A light page with specks of every grey: long stretches are clear at some thresholds and not at others. */
GrayImage speckled(int width, int height)
{
    // A fixed seed repeats the same picture on every run.
    std::minstd_rand random(5);
    GrayImage picture(width, height, 200);
    for (int i = 0; i < width * height / 300; ++i)
        picture(static_cast<int>(random() % width), static_cast<int>(random() % height)) =
            static_cast<std::uint8_t>(random() % 256);
    return picture;
}

// Both ends are included, and a pixel equal to the threshold is dark in neither polarity.
bool hasDark(const GrayImage& picture, int threshold, Polarity polarity, PointI from, PointI to)
{
    for (int y = from.y; y <= to.y; ++y) {
        for (int x = from.x; x <= to.x; ++x) {
            if (polarity == Polarity::DarkOnLight ? picture(x, y) < threshold : picture(x, y) > threshold)
                return true;
        }
    }
    return false;
}

TEST(DataMatrixLines, FindDarkPixelsAsPixelByPixelWhereTheColumnRunsWereLearntAtOtherThresholds)
{
    // Neither side a multiple of the runs, so that the last ones are short.
    const GrayImage picture = speckled(403, 301);
    ColumnRuns runs(picture);
    std::minstd_rand random(9);
    // Of the stretches longer than those tested one pixel at a time.
    int dark = 0;
    int clear = 0;
    // The order jumps up and down on purpose of reuse. With 199 and 201 the page of 200 changes
    // sides; nothing is below 0 or above 255, so those give views without a dark pixel in one
    // polarity.
    for (const int threshold : {150, 30, 220, 199, 201, 90, 255, 0}) {
        for (const Polarity polarity : {Polarity::DarkOnLight, Polarity::LightOnDark}) {
            const BinaryView view(picture, threshold, polarity, &runs);
            for (int i = 0; i < 3000; ++i) {
                const int x = static_cast<int>(random() % picture.width());
                const int top = static_cast<int>(random() % picture.height());
                // The remainder is taken of at least 1, so the stretch holds one pixel or more and
                // ends inside the picture.
                const int bottom = top + static_cast<int>(random() % (picture.height() - top));
                const bool expected = hasDark(picture, threshold, polarity, {x, top}, {x, bottom});
                ASSERT_EQ(view.columnHasDarkPixel(x, top, bottom), expected)
                    << "column " << x << " from " << top << " to " << bottom << " at " << threshold;

                const int y = static_cast<int>(random() % picture.height());
                const int left = static_cast<int>(random() % picture.width());
                const int right = left + static_cast<int>(random() % (picture.width() - left));
                ASSERT_EQ(view.rowHasDarkPixel(y, left, right),
                          hasDark(picture, threshold, polarity, {left, y}, {right, y}))
                    << "row " << y << " from " << left << " to " << right << " at " << threshold;
                (expected ? dark : clear) += bottom - top >= 64;
            }
        }
    }
    // Of 48000 columns tested, enough must be long with either answer, or the searches could agree
    // on short stretches alone.
    EXPECT_GT(dark, 5000);
    EXPECT_GT(clear, 5000);
}

} // namespace
} // namespace skaldo::dm
