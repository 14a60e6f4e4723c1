#include "engine/dm/rectangle.h"

#include "support/engine/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <ranges>
#include <vector>

namespace skaldo::dm {
namespace {

using test::inkBounds;
using test::paste;
using test::render;
using test::uniformNoise;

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
                            EXPECT_FALSE(box.points) << x << "," << y << " at " << threshold;
                            // A turned box's longer sides fall on other pixels: it may stop or run out later instead.
                            EXPECT_TRUE(radians || box.escapes) << x << "," << y << " at " << threshold;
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

TEST(DataMatrixBox, RunsOutOfItsReachAgainWhereMorePixelsAreDark)
{
    // Far from the edges, so that the boxes of the middle thresholds run out of their reach first.
    const GrayImage noise = uniformNoise(1600, 9);
    int escapes = 0;
    for (const PointI seed : {PointI{800, 800}, PointI{760, 830}}) {
        SeedReach reach(noise, seed, SeedReach::kAlongModules);
        for (const std::optional<float> radians : {std::optional<float>(), {0.35f}}) {
            bool escaped = false;
            for (int threshold = 40; threshold <= 220; threshold += 6) {
                const BinaryView view(noise, threshold, Polarity::DarkOnLight);
                const BoxSearch box = radians ? detectRectangleAngled(view, seed, 1, *radians, reach)
                                              : detectRectangleVFromPoint(view, seed, 1, false, reach);
                if (escaped) {
                    EXPECT_FALSE(box.points) << seed.x << "," << seed.y << " at " << threshold;
                    EXPECT_TRUE(radians || box.escapes) << seed.x << "," << seed.y << " at " << threshold;
                }
                escaped |= box.escapes;
                escapes += box.escapes;
            }
        }
    }
    EXPECT_GT(escapes, 40);
}

TEST(DataMatrixBox, ComesToTheSameBoxFollowingTheViewBeforeAsOnItsOwn)
{
    const GrayImage picture = blocks();
    int closedAgain = 0;
    int knownToRunOut = 0;
    // A thorough box steps a pixel at a time whatever the step.
    for (const auto& [step, thorough] : {std::pair{1, false}, {1, true}, {3, false}}) {
        for (int y = 20; y < picture.height() - 20; y += 13) {
            for (int x = 20; x < picture.width() - 20; x += 13) {
                for (const Polarity polarity : {Polarity::DarkOnLight, Polarity::LightOnDark}) {
                    const int first = polarity == Polarity::DarkOnLight ? 40 : 220;
                    const int change = polarity == Polarity::DarkOnLight ? 6 : -6;
                    SeedReach reach(picture, {x, y}, SeedReach::kAnyAngle);
                    UsualTrail trail;
                    UsualStart known = UsualStart::Unknown;
                    bool closedBefore = false;
                    for (int i = 0, threshold = first; i < 31; ++i, threshold += change) {
                        const BinaryView view(picture, threshold, polarity);
                        const BoxSearch followed = detectRectangleVFromPoint(view, {x, y}, step, thorough, reach, known,
                                                                             kWidestSeedSpacing, false, &trail);
                        // Knowing only what escapes, and with no trail, it grows every pass from every line.
                        SeedReach fresh(picture, {x, y}, SeedReach::kAnyAngle);
                        const BoxSearch alone = detectRectangleVFromPoint(
                            view, {x, y}, step, thorough, fresh,
                            known == UsualStart::Escapes ? UsualStart::Escapes : UsualStart::Unknown);
                        const auto where = [&] {
                            return testing::Message() << x << "," << y << " at " << threshold << ", step " << step
                                                      << (thorough ? ", thorough" : "");
                        };
                        EXPECT_EQ(followed.points, alone.points) << where();
                        EXPECT_EQ(followed.escapes, alone.escapes) << where();
                        EXPECT_EQ(followed.usualStart, alone.usualStart) << where();
                        knownToRunOut += known == UsualStart::RunsOut;
                        closedAgain += closedBefore && followed.points;
                        closedBefore = followed.points.has_value();
                        if (followed.escapes)
                            break;
                        known = std::max(known, followed.usualStart);
                    }
                }
            }
        }
    }
    EXPECT_GT(closedAgain, 100);
    EXPECT_GT(knownToRunOut, 20);
}

TEST(DataMatrixBox, ThoroughSidesCrossGapsShorterThanTheirClearRunAndStopAtTheFirstAsLong)
{
    // Square rings of lines a pixel wide around a dark block, with these gaps of light lines between them outward;
    // a thorough side crosses fewer than ten clear lines in a row, and stops at ten.
    struct Case {
        std::vector<int> gaps;
        /** How many rings the box takes in. */
        std::size_t rings;
    };
    const Case cases[] = {
        {{10}, 0},
        {{9, 10}, 1},
        {{9, 9, 9, 9, 9, 9}, 6},
        {{1, 9, 9, 3, 10, 2}, 4},
        {{5, 11, 1}, 1},
        {{2, 1, 1, 8, 2, 9, 12}, 6},
    };
    constexpr int kBlock = 30;
    constexpr int kMargin = 40;
    for (const Case& c : cases) {
        std::vector<int> reaches{kBlock / 2};
        for (const int gap : c.gaps)
            reaches.push_back(reaches.back() + gap + 1);
        const int half = reaches.back() + kMargin;
        GrayImage picture(2 * half + 1, 2 * half + 1, kWhite);
        const auto square = [&](int reach, std::uint8_t grey) {
            paste(picture, GrayImage(2 * reach + 1, 2 * reach + 1, grey), {half - reach, half - reach});
        };
        for (std::size_t ring = reaches.size() - 1; ring > 0; --ring) {
            square(reaches[ring], kBlack);
            square(reaches[ring] - 1, kWhite);
        }
        square(reaches.front(), kBlack);

        const int expected = reaches[c.rings];
        // Seeds in different places start the sides at different lines against the gaps, all inside the block.
        for (const PointI offset : {PointI{0, 0}, {3, -5}, {-4, 5}, {1, 2}}) {
            const PointI seed{half + offset.x, half + offset.y};
            SeedReach reach(picture, seed, SeedReach::kAnyAngle);
            const BoxSearch box =
                detectRectangleVFromPoint(BinaryView(picture, 128, Polarity::DarkOnLight), seed, 4, true, reach);
            ASSERT_TRUE(box.points) << testing::PrintToString(c.gaps);
            for (const TQPointF point : *box.points) {
                EXPECT_NEAR(std::abs(point.x - static_cast<float>(half)), expected, 1)
                    << testing::PrintToString(c.gaps) << " from " << offset.x << "," << offset.y;
                EXPECT_NEAR(std::abs(point.y - static_cast<float>(half)), expected, 1)
                    << testing::PrintToString(c.gaps) << " from " << offset.x << "," << offset.y;
            }
        }
    }
}

TEST(DataMatrixBox, FindsEachCornerAtTheDarkPixelNearestItInALightCorner)
{
    // A dark square whose corners are light out to 30 pixels along its edges together, but for dark pixels this many
    // pixels in from the corner along the row and along the column. The corner cuts meet the nearest of them in that
    // count, where the others lie two or more further.
    struct Corner {
        PointI nearest;
        std::optional<PointI> further;
    };
    constexpr int kSide = 100;
    constexpr int kAt = 60;
    constexpr int kLight = 30;
    const std::array<std::array<Corner, 4>, 5> cases{{
        {{{{0, 0}}, {{0, 0}}, {{0, 0}}, {{0, 0}}}},
        {{{{20, 0}}, {{0, 20}}, {{22, 0}}, {{0, 22}}}},
        {{{{7, 9}}, {{15, 2}}, {{1, 19}}, {{11, 11}}}},
        {{{{0, 10}, PointI{12, 0}}, {{3, 3}, PointI{8, 0}}, {{9, 0}, PointI{0, 11}}, {{5, 14}, PointI{20, 1}}}},
        {{{{12, 13}}, {{2, 1}, PointI{1, 4}}, {{0, 16}}, {{18, 0}, PointI{0, 20}}}},
    }};
    // The square's corners, and which way its inside lies from each.
    const std::array<PointI, 4> corners{
        {{kAt, kAt}, {kAt + kSide - 1, kAt}, {kAt + kSide - 1, kAt + kSide - 1}, {kAt, kAt + kSide - 1}}};
    const std::array<PointI, 4> inward{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
    for (std::size_t c = 0; c < cases.size(); ++c) {
        GrayImage picture(2 * kAt + kSide, 2 * kAt + kSide, kWhite);
        paste(picture, GrayImage(kSide, kSide, kBlack), {kAt, kAt});
        const auto in = [&](std::size_t corner, PointI steps) {
            return PointI{corners[corner].x + inward[corner].x * steps.x,
                          corners[corner].y + inward[corner].y * steps.y};
        };
        const auto paint = [&](PointI pixel, std::uint8_t grey) { picture.row(pixel.y)[pixel.x] = grey; };
        std::vector<TQPointF> expected;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            for (int across = 0; across < kLight; ++across) {
                for (int down = 0; across + down < kLight; ++down)
                    paint(in(i, {across, down}), kWhite);
            }
            const Corner& dark = cases[c][i];
            paint(in(i, dark.nearest), kBlack);
            if (dark.further)
                paint(in(i, *dark.further), kBlack);
            expected.push_back(toPointF(in(i, dark.nearest)));
        }
        const BoxSearch box = grow(BinaryView(picture, 128, Polarity::DarkOnLight), {110, 110}, std::nullopt);
        ASSERT_TRUE(box.points) << "case " << c;
        for (const TQPointF pixel : expected) {
            EXPECT_TRUE(std::ranges::any_of(*box.points, [&](TQPointF point) { return point == pixel; }))
                << pixel.x << "," << pixel.y << " in case " << c;
        }
    }
}

TEST(DataMatrixBox, EscapesOnlyWhenItCannotStartOrRunsOutInItsFirstPass)
{
    GrayImage across(200, 200, kWhite);
    paste(across, GrayImage(200, 40, kBlack), {0, 80});
    GrayImage down(200, 200, kWhite);
    paste(down, GrayImage(40, 200, kBlack), {80, 0});
    // The first pass ends around the block; the second one meets the band beside it and follows it out.
    GrayImage beside(200, 200, kWhite);
    paste(beside, GrayImage(40, 40, kBlack), {80, 80});
    paste(beside, GrayImage(80, 7, kBlack), {120, 113});

    struct Case {
        const char* name;
        const GrayImage& picture;
        PointI seed;
        bool escapes;
    };
    const Case cases[] = {
        {"first side along a band", across, {100, 100}, true},
        {"later side along a band", down, {100, 100}, true},
        {"second pass along a band", beside, {100, 100}, false},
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

TEST(DataMatrixBox, StartsNearItsSeedWherePrintFollowsTheQuietZoneWithinTheUsualStart)
{
    // One module of light, then print: from a seed a few pixels inside the symbol's edge, the usual start lies in the
    // print. The box still closes around the symbol, at the steps of the higher effort levels.
    constexpr int kModule = 3;
    const GrayImage symbol =
        render(BARCODE_DATAMATRIX, "1234", {.option2 = 4, .moduleSize = kModule, .margin = kModule});
    GrayImage page(symbol.width() + 100, symbol.height() + 100, 40);
    paste(page, symbol, {50, 50});
    RectI ink = inkBounds(symbol);
    ink.left += 50;
    ink.top += 50;
    for (const PointI seed : {PointI{ink.left + 4, ink.top + 20}, PointI{ink.left + 20, ink.bottom() - 5},
                              PointI{ink.right() - 6, ink.top + 26}}) {
        for (const int step : {1, 3}) {
            const BoxSearch box =
                detectRectangleVFromPoint(BinaryView(page, 128, Polarity::DarkOnLight), seed, step, false);
            SCOPED_TRACE(testing::Message() << seed.x << "," << seed.y << " in steps of " << step);
            ASSERT_TRUE(box.points);
            const auto [left, right] = std::ranges::minmax(*box.points | std::views::transform(&TQPointF::x));
            const auto [top, bottom] = std::ranges::minmax(*box.points | std::views::transform(&TQPointF::y));
            // The dark pixels nearest the corners of the box: those of the symbol's outermost modules.
            EXPECT_NEAR(left, ink.left, 1);
            EXPECT_NEAR(top, ink.top, 1);
            EXPECT_NEAR(right, ink.right() - 1, 1);
            EXPECT_NEAR(bottom, ink.bottom() - 1, 1);
        }
    }
}

/** Pixels from a point inside the rectangle to where a line in the direction leaves it. */
float distanceToEdge(const RectI& rect, TQPointF from, TQPointF direction)
{
    const auto along = [](float start, float low, float high, float step) {
        return step > 0 ? (high - start) / step : step < 0 ? (low - start) / step : kMaxLength;
    };
    return std::min(along(from.x, static_cast<float>(rect.left), static_cast<float>(rect.right()), direction.x),
                    along(from.y, static_cast<float>(rect.top), static_cast<float>(rect.bottom()), direction.y));
}

TEST(DataMatrixBox, ReachesAcrossTheLargestSymbolButNotAcrossTexture)
{
    constexpr int kSize144x144 = 24;
    // The finest modules swing most often a pixel; with blur and noise as a camera gives them.
    const GrayImage symbol = render(BARCODE_DATAMATRIX, "the largest symbol, in the smallest modules",
                                    {.option2 = kSize144x144, .moduleSize = 2, .blur = 0.7f, .noise = 6});
    const RectI ink = inkBounds(symbol);
    constexpr float kQuietZone = 4;
    for (int y = ink.top + 5; y < ink.bottom(); y += 31) {
        for (int x = ink.left + 5; x < ink.right(); x += 31) {
            SeedReach anyAngle(symbol, {x, y}, SeedReach::kAnyAngle);
            SeedReach alongModules(symbol, {x, y}, SeedReach::kAlongModules);
            for (float degrees = 0; degrees < 360; degrees += 7.5f) {
                const TQPointF direction = unitVector(toRadians(degrees));
                const float distance = distanceToEdge(ink, toPointF({x, y}), direction) + kQuietZone;
                EXPECT_TRUE(anyAngle.allows(direction, distance)) << x << "," << y << " at " << degrees;
                const float offAxis = std::fmod(degrees, 90.0f);
                if (std::min(offAxis, 90 - offAxis) <= 22.5f) {
                    EXPECT_TRUE(alongModules.allows(direction, distance)) << x << "," << y << " at " << degrees;
                }
            }
        }
    }

    // Texture swings about once in two pixels: a line through it ends in a fraction of these pictures.
    GrayImage checkerboard(1600, 1600);
    for (int y = 0; y < checkerboard.height(); ++y) {
        for (int x = 0; x < checkerboard.width(); ++x)
            checkerboard(x, y) = (x / 2 + y / 2) % 2 ? kWhite : kBlack;
    }
    const GrayImage noise = uniformNoise(1600, 5);
    for (const GrayView texture : {GrayView(checkerboard), GrayView(noise)}) {
        // Along a diagonal of the checkerboard every pixel has one colour.
        for (const float degrees : {0.0f, 30.0f, 45.0f, 90.0f, 135.0f, 200.0f}) {
            SeedReach reach(texture, {800, 800}, SeedReach::kAnyAngle);
            EXPECT_FALSE(reach.allows(unitVector(toRadians(degrees)), 750)) << degrees;
        }
    }
}

TEST(DataMatrixBox, StopsWhereItsLinesSwingTooOftenEvenWhereTheTextureEndsInLightBeyond)
{
    // Noise swings far more often than a symbol across its half: a box around the whole patch would close.
    GrayImage page(1000, 1000, kWhite);
    paste(page, uniformNoise(700, 3), {150, 150});
    const PointI seed{500, 500};
    const BinaryView view(page, 127, Polarity::DarkOnLight);
    for (const bool thorough : {false, true}) {
        SeedReach unbounded(page, seed, 100000);
        EXPECT_TRUE(detectRectangleVFromPoint(view, seed, 4, thorough, unbounded).points) << thorough;

        SeedReach reach(page, seed, SeedReach::kAlongModules);
        const BoxSearch box = detectRectangleVFromPoint(view, seed, 4, thorough, reach);
        EXPECT_FALSE(box.points) << thorough;
        EXPECT_TRUE(box.escapes) << thorough;
    }
    for (const float radians : {0.35f, 0.7f}) {
        SeedReach reach(page, seed, SeedReach::kAlongModules);
        const BoxSearch box = detectRectangleAngled(view, seed, 4, radians, reach);
        EXPECT_FALSE(box.points) << radians;
        EXPECT_TRUE(box.escapes) << radians;
    }
}

TEST(DataMatrixBox, ReachesPastTheLargestSymbolOfCoarseModulesOnlyAsFarAsItsSwingsAllow)
{
    // Bars as wide as modules swing once a module, as seldom as grain of that size does.
    for (const int module : {8, 20}) {
        GrayImage bars(2 * 300 * module + 100, 8);
        for (int y = 0; y < bars.height(); ++y) {
            for (int x = 0; x < bars.width(); ++x)
                bars(x, y) = (x / module) % 2 ? kWhite : kBlack;
        }
        const PointI seed{bars.width() / 2 + module / 2, bars.height() / 2};
        for (const auto& [swings, largestSymbol] :
             {std::pair{SeedReach::kAnyAngle, 288}, {SeedReach::kAlongModules, 144}}) {
            for (const TQPointF direction : {TQPointF{1, 0}, TQPointF{-1, 0}}) {
                SeedReach reach(bars, seed, swings);
                EXPECT_TRUE(reach.allows(direction, static_cast<float>(largestSymbol * module))) << module;
                EXPECT_FALSE(reach.allows(direction, static_cast<float>((swings + 8) * module))) << module;
            }
        }
    }
}

} // namespace
} // namespace skaldo::dm
