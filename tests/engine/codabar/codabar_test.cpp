#include "engine/bits/bit_matrix.h"
#include "support/engine/bars.h"
#include "support/engine/scan.h"

#include <cstring>
#include <tuple>

namespace skaldo::test {
namespace {

constexpr TQCodeMask kLinearFamilies = static_cast<TQCodeMask>(
    kCodeMaskDataBar | kCodeMaskCode39 | kCodeMaskEanUpc | kCodeMaskCode128 | kCodeMaskPDF417 | kCodeMaskCode25 |
    kCodeMaskCode93 | kCodeMaskCodabar | kCodeMaskCode11 | kCodeMaskMSI | kCodeMaskPostal | kCodeMaskTelepen);

std::optional<TQResult> read(std::string_view data)
{
    return scan(render(BARCODE_CODABAR, data, {.moduleSize = 2}), kCodeMaskCodabar);
}

TEST(Codabar, ReadsEveryCharacterAndKeepsStartAndStopOnRequest)
{
    const std::string data = "0123456789-$:/.+0123456789012345678901234567890123456";
    EXPECT_THAT(read("A" + data + "B"), IsRead(data, kTypeCodabar));

    TQB_setFlags(kCodeMaskCodabar, kCodabarFlagKeepStartStop);
    for (const char* symbol : {"A123456B", "C123456D"})
        EXPECT_THAT(read(symbol), IsRead(symbol));
}

TEST(Codabar, ReadsAtThreeToOne)
{
    EXPECT_THAT(scan(drawBars(atThreeToOne(encodeBars(BARCODE_CODABAR, "A312459B")))), IsRead("312459"));
}

TEST(Codabar, ReadsWideElementsOfTwoToThreeTimesTheNarrowOnes)
{
    // At three to one, a start, a stop or a '+' is half as wide again from its first space as a '3', '5' or '9'.
    for (const std::string_view data : {"B308+.7.:4B", "A3+5+9-9D", "C95:/.+3C"}) {
        const std::string bars = encodeBars(BARCODE_CODABAR, data);
        for (const char wide : {'4', '5', '6'}) {
            std::string halves;
            for (const char width : bars)
                halves += width == '1' ? '2' : wide;
            for (const float moduleSize : {2.0f, 3.0f, 4.0f}) {
                const GrayImage picture = drawBars(halves, {.moduleSize = moduleSize / 2});
                for (const int level : {1, 2, 3}) {
                    TQB_setLevel(level);
                    EXPECT_THAT(scan(picture, kCodeMaskCodabar), IsRead(std::string(data.substr(1, data.size() - 2))))
                        << data << ", wide " << wide << " half modules, " << moduleSize << " px, level " << level;
                }
            }
        }
    }
}

TEST(Codabar, NeedsTheMinimumLengthAndThreeCharactersInAnyCase)
{
    EXPECT_THAT(read("A1234B"), IsNotRead());
    TQB_setMinLength(kCodeMaskCodabar, 1);
    EXPECT_THAT(read("A123B"), IsRead("123"));
    EXPECT_THAT(read("A12B"), IsNotRead());
}

TEST(Codabar, NeedsQuietZones)
{
    // Lines that slant out of the bars beside the print see the margin above or below it there.
    const std::string bars = encodeBars(BARCODE_CODABAR, "A123456B");
    for (const std::string& symbol : {bars, atThreeToOne(bars)}) {
        for (const float moduleSize : {1.0f, 2.5f, 3.0f, 4.0f}) {
            const RenderOptions options{.moduleSize = moduleSize};
            EXPECT_THAT(scan(drawBars(symbol + "21", options), kCodeMaskCodabar), IsNotRead()) << moduleSize;
            EXPECT_THAT(scan(drawBars("12" + symbol, options), kCodeMaskCodabar), IsNotRead()) << moduleSize;
            EXPECT_THAT(scan(drawBars(symbol + "51", options), kCodeMaskCodabar), IsRead("123456")) << moduleSize;
        }
    }
}

TEST(Codabar, ReadsShortSymbolsTurnedBetweenTheLines)
{
    // Every line that crosses such a symbol whole leaves it through its top or bottom just beyond its ends.
    for (const auto& [data, height, tilt] : {std::tuple{"A123456B", 8.0f, 15.0f}, {"C40156D", 5.0f, -7.0f}}) {
        const GrayImage picture =
            render(BARCODE_CODABAR, data, {.height = height, .moduleSize = 3, .margin = 40, .tilt = tilt});
        const std::string expected = std::string(data).substr(1, std::strlen(data) - 2);
        for (const int level : {2, 3, 4, 5}) {
            TQB_setLevel(level);
            EXPECT_THAT(scan(picture, kCodeMaskCodabar), IsRead(expected)) << data << " at level " << level;
        }
    }
}

TEST(Codabar, ReadsAShortTurnedSymbolWholeOrNotAtAll)
{
    // Where a line enters or leaves the bars through their top or bottom, the ends of the bars that it crosses can
    // pass for a start or a stop. Such a piece must not read, whichever families are on.
    struct Case {
        std::string_view data;
        bool wideIsThree;
        float moduleSize;
        float height;
        float tilt;
    };
    for (const Case& symbol : {Case{"C$.547-2C", false, 4, 5, 13.47f},
                               {"A5/-5657/138$2A", true, 4, 6, -12.75f},
                               {"A.3/+$6251/3A", true, 4, 6, -11.65f},
                               {"B/42$:600:35:A", true, 3, 5, 4.45f},
                               {"D0++.+48:131$7B", true, 4, 7, -8.35f},
                               {"C7-.72+92/13C", false, 3, 10, -14.19f}}) {
        std::string bars = encodeBars(BARCODE_CODABAR, symbol.data);
        if (symbol.wideIsThree)
            bars = atThreeToOne(bars);
        const GrayImage picture = drawBars(
            bars, {.height = symbol.height, .moduleSize = symbol.moduleSize, .margin = 40, .tilt = symbol.tilt});
        const std::string whole(symbol.data.substr(1, symbol.data.size() - 2));
        for (const TQCodeMask families : {TQCodeMask{kCodeMaskCodabar}, kLinearFamilies}) {
            for (const int level : {2, 3, 4, 5}) {
                TQB_setLevel(level);
                EXPECT_THAT(scan(picture, families), testing::AnyOf(IsNotRead(), IsRead(whole)))
                    << symbol.data << " at level " << level;
            }
        }
    }
}

TEST(Codabar, PrintInAQuietZoneKeepsAShortTurnedSymbolFromReading)
{
    const std::string bars = encodeBars(BARCODE_CODABAR, "A123456B");
    for (const std::string& symbol : {bars, atThreeToOne(bars)}) {
        for (const auto& sighting : shortAndTurned()) {
            TQB_setLevel(sighting.level);
            SCOPED_TRACE(testing::Message() << sighting);
            EXPECT_THAT(scan(drawBars(symbol + "21", sighting.options), kCodeMaskCodabar), IsNotRead());
            EXPECT_THAT(scan(drawBars("12" + symbol, sighting.options), kCodeMaskCodabar), IsNotRead());
            EXPECT_THAT(scan(drawBars(symbol + "51", sighting.options), kCodeMaskCodabar), IsRead("123456"));
        }
    }
}

TEST(Codabar, PrintAModuleAfterAThreeToOneSymbolKeepsItFromReading)
{
    // A line that joins a narrow bar a module after the stop to the wide bar that ends it reads a character much like
    // a stop, with the margin after that bar for its quiet zone.
    struct Case {
        std::string_view data;
        float moduleSize;
        float height;
        float tilt;
        int level;
    };
    for (const Case& symbol : {Case{"C2566+387C", 4, 12, 3, 5}, {"B23322C", 2, 8, 9, 5}}) {
        const std::string bars = atThreeToOne(encodeBars(BARCODE_CODABAR, symbol.data));
        const RenderOptions options{
            .height = symbol.height, .moduleSize = symbol.moduleSize, .margin = 40, .tilt = symbol.tilt};
        TQB_setLevel(symbol.level);
        EXPECT_THAT(scan(drawBars(bars + "11", options), kCodeMaskCodabar), IsNotRead()) << symbol.data;
        EXPECT_THAT(scan(drawBars(bars + "51", options), kCodeMaskCodabar),
                    IsRead(std::string(symbol.data.substr(1, symbol.data.size() - 2))))
            << symbol.data;
    }
}

/**
 * A symbol in a frame of dots, in cells of half a module: `dot` cells square, `pitch` cells apart, with `distance`
 * cells of margin between the frame and the symbol. A pitch of `dot` draws a solid frame.
 */
GrayImage inDottedFrame(std::string_view bars, int dot, int pitch, int distance, float moduleSize)
{
    constexpr int kCells = 2; // a module
    constexpr int kHeight = 20 * kCells;
    constexpr int kMargin = 16 * kCells;
    int width = 0;
    for (const char element : bars)
        width += kCells * (element - '0');
    BitMatrix cells(width + 2 * kMargin, kHeight + 2 * kMargin);
    for (int x = kMargin, i = 0; i < static_cast<int>(bars.size()); x += kCells * (bars[i] - '0'), ++i) {
        for (int dx = 0; i % 2 == 0 && dx < kCells * (bars[i] - '0'); ++dx) {
            for (int y = kMargin; y < kMargin + kHeight; ++y)
                cells.set(x + dx, y);
        }
    }
    const int left = kMargin - distance - dot;
    const int top = kMargin - distance - dot;
    const int right = kMargin + width + distance;
    const int bottom = kMargin + kHeight + distance;
    const auto dotAt = [&](int x, int y) {
        for (int i = 0; i < dot * dot; ++i)
            cells.set(x + i % dot, y + i / dot);
    };
    for (int y = top; y <= bottom; y += pitch) {
        dotAt(left, y);
        dotAt(right, y);
    }
    for (int x = left; x <= right; x += pitch) {
        dotAt(x, top);
        dotAt(x, bottom);
    }
    return draw(cells, {.moduleSize = moduleSize / kCells, .margin = 10});
}

TEST(Codabar, ReadsInAFrameOfDotsButNotInASolidOne)
{
    // Lines across the margin run between the dots, which no line could join to the first bar.
    const std::string bars = encodeBars(BARCODE_CODABAR, "A123456B");
    for (const float moduleSize : {2.0f, 4.0f}) {
        for (const int dot : {1, 2}) {
            for (const int pitchInPixels : {5, 8}) {
                const int pitch = static_cast<int>(2 * pitchInPixels / moduleSize);
                for (const int distance : {2, 3, 4, 6}) {
                    const GrayImage dotted = inDottedFrame(bars, dot, std::max(pitch, dot + 1), distance, moduleSize);
                    const GrayImage solid = inDottedFrame(bars, dot, dot, std::min(distance, 4), moduleSize);
                    for (const int level : {1, 3, 5}) {
                        TQB_setLevel(level);
                        SCOPED_TRACE(testing::Message() << moduleSize << " px, dots of " << dot << " half modules "
                                                        << std::max(pitch, dot + 1) * moduleSize / 2 << " px apart, "
                                                        << distance << " half modules away, level " << level);
                        EXPECT_THAT(scan(dotted, kCodeMaskCodabar), IsRead("123456"));
                        EXPECT_THAT(scan(solid, kCodeMaskCodabar), IsNotRead());
                    }
                }
            }
        }
    }
}

TEST(Codabar, ReadsAPictureThatEndsAtTheQuietZone)
{
    for (const auto& sighting : cutToTheQuietZone()) {
        TQB_setLevel(sighting.level);
        const GrayImage picture = render(BARCODE_CODABAR, "A40156B", sighting.options);
        EXPECT_THAT(scan(picture, kCodeMaskCodabar),
                    testing::AllOf(IsRead("40156"), IsOutlinedAt(inkBounds(picture), sighting.options.moduleSize + 2)))
            << sighting;
    }
}

} // namespace
} // namespace skaldo::test
