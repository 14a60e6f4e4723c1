/*
 * Builds small test pictures from a formula, from listed rows or from repeatable noise, and
 * compares two pictures pixel by pixel.
 */
#pragma once

#include "engine/image/gray_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace skaldo::test {

// Calls pixelAt row by row from the left, an order that noise() needs to draw the same picture
// each time. The cast cuts off fractions.
template <typename PixelAt>
GrayImage picture(int width, int height, PixelAt pixelAt)
{
    GrayImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image(x, y) = static_cast<std::uint8_t>(pixelAt(x, y));
    }
    return image;
}

// Takes the width from the first row, so there must be one, and the others must be at least as
// long.
inline GrayImage picture(const std::vector<std::vector<int>>& rows)
{
    return picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                   [&](int x, int y) { return rows[y][x]; });
}

// The seed comes from the size alone, so equal sizes get equal random draws. Both limits are
// included.
inline GrayImage noise(int width, int height, int darkest = kBlack, int lightest = kWhite)
{
    std::minstd_rand random(width * 1000 + height);
    return picture(width, height, [&](int, int) { return darkest + random() % (lightest - darkest + 1); });
}

/** Beyond the edges, the outermost pixels repeat. */
inline int pixelNear(const GrayView& image, int x, int y)
{
    return image(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
}

inline testing::AssertionResult samePixels(const GrayView& actual, const GrayView& expected, int tolerance = 0)
{
    // Must come first, as the loops below use the bounds of actual for both pictures.
    if (actual.bounds() != expected.bounds())
        return testing::AssertionFailure() << "the size is " << actual.width() << " x " << actual.height();
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            // Stops at the first pixel that is off by more than tolerance. The unary plus prints a
            // level as a number, not as a character.
            if (std::abs(actual(x, y) - expected(x, y)) > tolerance)
                return testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is " << +actual(x, y) << ", not " << +expected(x, y);
        }
    }
    return testing::AssertionSuccess();
}

} // namespace skaldo::test
