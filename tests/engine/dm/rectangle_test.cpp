#include "engine/dm/rectangle.h"

#include "support/engine/render.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace skaldo::dm {
namespace {

using test::paste;

/** No angle: the upright box. */
BoxSearch grow(const BinaryView& view, PointI seed, std::optional<float> radians)
{
    constexpr int kStep = 1;
    return radians ? detectRectangleAngled(view, seed, kStep, *radians)
                   : detectRectangleVFromPoint(view, seed, kStep, false);
}

/** Blocks of every grey and size: a box stops in some of them at some thresholds, and runs out of others. */
GrayImage blocks()
{
    std::minstd_rand random(7);
    GrayImage picture(240, 240, kWhite);
    for (int i = 0; i < 400; ++i) {
        const int side = 2 + static_cast<int>(random() % 12);
        const PointI at{static_cast<int>(random() % (240 - side)), static_cast<int>(random() % (240 - side))};
        paste(picture, GrayImage(side, side, static_cast<std::uint8_t>(random() % 256)), at);
    }
    return picture;
}

TEST(DataMatrixBox, RunsOutOfTheImageAgainWhereMorePixelsAreDark)
{
    const GrayImage picture = blocks();
    int escapedMidway = 0;
    for (const std::optional<float> radians : {std::optional<float>(), {0.35f}, {1.2f}}) {
        for (int y = 20; y < picture.height() - 20; y += 13) {
            for (int x = 20; x < picture.width() - 20; x += 13) {
                for (const Polarity polarity : {Polarity::DarkOnLight, Polarity::LightOnDark}) {
                    // From light towards dark: each view counts every pixel that the one before it counts as dark.
                    const int first = polarity == Polarity::DarkOnLight ? 40 : 220;
                    const int step = polarity == Polarity::DarkOnLight ? 6 : -6;
                    bool escaped = false;
                    for (int i = 0, threshold = first; i < 31; ++i, threshold += step) {
                        const BoxSearch box = grow(BinaryView(picture, threshold, polarity), {x, y}, radians);
                        if (escaped) {
                            EXPECT_TRUE(box.escapes && !box.points) << x << "," << y << " at " << threshold;
                        } else if (box.escapes) {
                            escaped = true;
                            escapedMidway += i > 0;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(escapedMidway, 20);
}

TEST(DataMatrixBox, EscapesOnlyWhenItCannotStartOrItsFirstSideRunsOut)
{
    GrayImage across(200, 200, kWhite);
    paste(across, GrayImage(200, 40, kBlack), {0, 80});
    GrayImage down(200, 200, kWhite);
    paste(down, GrayImage(40, 200, kBlack), {80, 0});

    struct Case {
        const char* name;
        const GrayImage& picture;
        PointI seed;
        bool escapes;
    };
    const Case cases[] = {
        {"first side along a band", across, {100, 100}, true},
        {"later side along a band", down, {100, 100}, false},
        {"seed at the border", down, {8, 100}, true},
    };
    for (const Case& c : cases) {
        for (const std::optional<float> radians : {std::optional<float>(), {0.05f}}) {
            const BoxSearch box = grow(BinaryView(c.picture, 128, Polarity::DarkOnLight), c.seed, radians);
            EXPECT_FALSE(box.points) << c.name;
            EXPECT_EQ(box.escapes, c.escapes) << c.name << (radians ? ", turned" : ", upright");
        }
    }
}

} // namespace
} // namespace skaldo::dm
