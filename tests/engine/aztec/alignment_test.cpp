/*
 * Checks two helpers that line up an Aztec symbol on drawn pictures: one counts colour changes
 * along a line, the other pulls a guessed corner onto the reference grid.
 */
#include "engine/aztec/alignment.h"

#include "support/engine/render.h"

#include <gtest/gtest.h>

namespace skaldo::aztec {
namespace {

TEST(AztecAlignment, CountsEvenTransitionsAndStopsInTheLastModule)
{
    const auto walk = [](std::string_view widths, int expected) {
        const GrayImage bars = test::drawBars(widths, {.moduleSize = 10, .margin = 0});
        // Runs from the middle of the first module to the middle of the seventh.
        return AZTEC_transitionsBetweenPoints({bars}, {4.5f, 20}, {64.5f, 20}, 1, expected);
    };
    EXPECT_EQ(walk("1111111", 6).count, 6);
    // These bars also span seven modules, but the wide one leaves only four changes, unevenly
    // spaced, which counts as none.
    EXPECT_EQ(walk("13111", 6).count, 0);
    EXPECT_EQ(walk("1111111", 4).count, 4);
    // After four changes the walk is in the fifth module, from 40 to 50, and ends in its middle.
    EXPECT_NEAR(walk("1111111", 4).end.x, 45, 1);
}

TEST(AztecAlignment, MovesACornerOntoTheReferenceGrid)
{
    BitMatrix grid(37, 37);
    // Draws one horizontal and one vertical grid line with every second module dark. Both lie 16
    // modules from the centre, which is module 18.
    for (int i = 0; i < grid.width(); i += 2) {
        grid.set(i, 2);
        grid.set(2, i);
    }
    const GrayImage symbol = test::draw(grid, {.moduleSize = 8});
    const TQPointF center = toPointF({symbol.width() - 1, symbol.height() - 1}) / 2;
    const TQPointF left = center - TQPointF{16 * 8, 0};
    const TQPointF top = center - TQPointF{0, 16 * 8};
    const TQPointF corner{left.x, top.y};
    // The guess is almost a whole module of 8 pixels off, and the result must be within 2 pixels.
    EXPECT_LT(distanceF(AZTEC_correctCorner({symbol}, left, corner + TQPointF{6, -5}, top, 16), corner), 2);
}

} // namespace
} // namespace skaldo::aztec
