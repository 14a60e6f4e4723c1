/*
 * Draws Dot Code symbols in memory, scans the pictures and compares the results with the encoded
 * data. Pages come from the encoder by way of picture, or, where single dots have to be changed,
 * smeared or invented, from a matrix that goes through dotted. TQB_ calls change settings that
 * later reads in the same test obey, so the order of settings and reads matters.
 */
#include "support/engine/render.h"
#include "support/engine/scan.h"

#include <gmock/gmock.h>

#include <random>

namespace skaldo::test {
namespace {

using namespace std::string_literals;
using testing::UnorderedElementsAre;

constexpr int kModule = 8;
constexpr int kMargin = 60;
const std::string kText = "Dots on a chessboard";

std::optional<TQResult> read(const GrayImage& picture)
{
    return scan(picture, kCodeMaskDotCode);
}

GrayImage picture(std::string_view data, const RenderOptions& options = {.moduleSize = kModule})
{
    return render(BARCODE_DOTCODE, data, options);
}

/** Dots smaller than their cells, so that none touch. The first cell's corner is at the margin. */
GrayImage dotted(const BitMatrix& dots)
{
    GrayImage page(dots.width() * kModule + 2 * kMargin, dots.height() * kModule + 2 * kMargin, kWhite);
    for (int y = 0; y < dots.height(); ++y) {
        for (int x = 0; x < dots.width(); ++x) {
            if (dots.get(x, y))
                paste(page, GrayImage(kModule - 2, kModule - 2, kBlack),
                      {kMargin + x * kModule + 1, kMargin + y * kModule + 1});
        }
    }
    return page;
}

TEST(DotCode, ReadsBothFoldingsInEveryDirection)
{
    // Columns and rows of a Dot Code symbol add up to an odd number, so 24 columns go with an odd
    // count of rows and 25 with an even one.
    for (const int columns : {24, 25}) {
        for (const int turns : {0, 1, 2, 3}) {
            const auto result =
                read(picture(kText, {.option2 = columns, .moduleSize = kModule, .quarterTurns = turns}));
            EXPECT_THAT(result, IsRead(kText, kTypeDotCode)) << columns << " columns, " << turns << " quarter turns";
        }
    }
    for (const float tilt : {10.0f, 30.0f, 45.0f, 60.0f})
        EXPECT_THAT(read(picture(kText, {.moduleSize = 6, .tilt = tilt})), IsRead(kText)) << tilt << " degrees";
}

TEST(DotCode, ReadsPoorAndInvertedPrint)
{
    EXPECT_THAT(read(picture(kText, {.moduleSize = 6, .blur = 1.2f, .noise = 20})), IsRead(kText));
    EXPECT_THAT(read(picture(kText, {.moduleSize = kModule, .inverted = true})), IsRead(kText));
}

TEST(DotCode, ReadsASymbolThatPrintSurroundsBeyondItsQuietZone)
{
    // Blocks of print about the size of dots, from three modules off the symbol on.
    constexpr int kPrintWidth = 5 * kModule;
    for (const int turns : {0, 1}) {
        const auto symbol = picture(kText, {.moduleSize = kModule, .margin = 3 * kModule, .quarterTurns = turns});
        GrayImage page(symbol.width() + 2 * kPrintWidth, symbol.height() + 2 * kPrintWidth, kWhite);
        for (int y = 0; y + 2 * kModule <= page.height(); y += 3 * kModule) {
            for (int x = 0; x + 3 * kModule <= page.width(); x += 4 * kModule)
                paste(page, GrayImage(3 * kModule, 2 * kModule, kBlack), {x, y});
        }
        // The symbol goes on last: its white margin of 24 pixels wipes out the blocks beneath and
        // leaves print only in the frame of 40 pixels around it.
        paste(page, symbol, {kPrintWidth, kPrintWidth});
        EXPECT_THAT(read(page), IsRead(kText)) << turns << " quarter turns";
    }
}

TEST(DotCode, ReadsSmallDotsAtEvenModuleSizes)
{
    // Dots a few pixels across, sampled on a grid of whole pixels, make an overtone at the smallest wave there is.
    for (const float module : {4.0f, 6.0f}) {
        for (const int turns : {0, 1, 2, 3}) {
            const GrayImage symbol = picture(kText, {.moduleSize = module, .quarterTurns = turns});
            EXPECT_THAT(read(symbol), IsRead(kText)) << module << " px, " << turns << " quarter turns";
        }
    }
}

TEST(DotCode, ReadsDotsOfOnePixel)
{
    // At two pixels a module a dot is one pixel, and the tile around it holds only three waves of the grid.
    for (const int turns : {0, 1, 2, 3}) {
        const GrayImage symbol = picture(kText, {.moduleSize = 2, .margin = 6, .quarterTurns = turns});
        EXPECT_THAT(read(symbol), IsRead(kText)) << turns << " quarter turns";
    }
}

TEST(DotCode, ReadsShortMessagesWithTheirSparseLines)
{
    for (const std::string data : {"Hello", "TEST", "abc", "12345"})
        EXPECT_THAT(read(picture(data)), IsRead(data));
}

TEST(DotCode, ReadsALargeSymbolWithNulBytes)
{
    std::string data(150, '\0');
    // As 37 is odd, its multiples repeat modulo 256 only after 256 steps, so the 150 bytes all
    // differ: 0, 37, 74 and so on, with 259 wrapping to 3 at index 7.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 37);
    EXPECT_THAT(read(picture(data, {.moduleSize = 6})), IsRead(data));
}

TEST(DotCode, ReadsAStripOfAnyHeight)
{
    const GrayImage strip = picture("a narrow band", {.option2 = 70, .moduleSize = kModule, .margin = 12});
    // One pixel row less takes nothing but margin, yet makes an even height odd or an odd one
    // even.
    for (const int height : {strip.height(), strip.height() - 1})
        EXPECT_THAT(read(GrayImage(strip.view().cropped({0, 0, strip.width(), height}))), IsRead("a narrow band"));
}

TEST(DotCode, FlagsGs1DataAndPrefixesOnRequest)
{
    const GrayImage gs1 = picture("[10]AB[21]X", {.gs1 = true, .moduleSize = kModule});
    // The literal is split after the separator because a hexadecimal escape takes in every hex
    // digit that follows, here the 21 of the next field.
    EXPECT_THAT(read(gs1), IsRead("10AB\x1d"s + "21X", Gs1::Yes));
    EXPECT_THAT(read(picture("10AB21X")), IsRead("10AB21X", Gs1::No));

    TQB_setParam(kCodeMaskDotCode, kParamResultPrefix, kResultPrefixAlways);
    EXPECT_THAT(read(gs1), IsRead("]J110AB\x1d"s + "21X"));
    EXPECT_THAT(read(picture(kText)), IsRead("]J0" + kText));
}

TEST(DotCode, OutlinesItsCornerCellsAlsoWithinAScanningRectangle)
{
    const BitMatrix dots = encodeModules(BARCODE_DOTCODE, kText);
    const GrayImage symbol = dotted(dots);
    const GrayImage page = sideBySide(GrayImage(symbol.width(), symbol.height(), kWhite), symbol);
    // The rectangle is in percent and covers the right half, where the symbol is. The outline is
    // still expected in pixels of the whole page, hence the added symbol.width() below.
    TQB_setScanningRect(kCodeMaskDotCode, 50, 0, 50, 100);

    const auto result = read(page);
    // 60 + 4 = 64 pixels lead to the centre of the first cell. Taking 128 off the symbol's width
    // of 8 * columns + 120 leaves 8 * (columns - 1), the distance between the centres of the first
    // and last columns.
    const int inset = kMargin + kModule / 2;
    ASSERT_THAT(
        result,
        IsOutlinedAt({symbol.width() + inset, inset, symbol.width() - 2 * inset, symbol.height() - 2 * inset}, 2));
    EXPECT_EQ(result->modulesCountX, dots.width());
    EXPECT_EQ(result->modulesCountY, dots.height());
}

TEST(DotCode, CorrectsDamageAndReportsItOnRequest)
{
    BitMatrix dots = encodeModules(BARCODE_DOTCODE, kText, {.option2 = 24, .option3 = 1 << 8});
    const GrayImage flawless = dotted(dots);
    dots.flip(6, 2);
    dots.flip(9, 13);
    EXPECT_THAT(read(dotted(dots)), IsRead(kText));

    // The count of corrections now precedes the text in two digits, 00 for the flawless print and
    // 02 for the two flipped modules.
    TQB_setParam(kCodeMaskDotCode, kParamFlags, kDotCodeFlagReportCorrections);
    EXPECT_THAT(read(flawless), IsRead("(00)" + kText));
    EXPECT_THAT(read(dotted(dots)), IsRead("(02)" + kText));
}

TEST(DotCode, ReadsSmearedDotsFromLevel3)
{
    // In every other row, each dot runs into the next. The empty positions there keep their colour.
    const BitMatrix dots = encodeModules(BARCODE_DOTCODE, kText, {.option2 = 24});
    GrayImage page = dotted(dots);
    for (int y = 1; y < dots.height(); y += 2) {
        for (int x = 1; x + 2 < dots.width(); x += 2) {
            // Dots of these rows stand two cells apart. For x = 1 the bar covers pixels 70 to 85,
            // while the dots cover 69 to 74 and 85 to 90, so it just reaches the second one.
            if (dots.get(x, y) && dots.get(x + 2, y))
                paste(page, GrayImage(2 * kModule, 4, kBlack), {kMargin + x * kModule + 2, kMargin + y * kModule + 2});
        }
    }
    EXPECT_THAT(read(page), IsNotRead());
    TQB_setLevel(3);
    EXPECT_THAT(read(page), IsRead(kText));
}

TEST(DotCode, FindsSeveralSymbolsFromLevel4AndHeedsTheTarget)
{
    const GrayImage page =
        sideBySide(sideBySide(picture("the first one"), picture("the middle one")), picture("the first one"));
    EXPECT_THAT(bytesOf(scanAll(page, kCodeMaskDotCode)), UnorderedElementsAre("the middle one"));

    TQB_setLevel(4);
    EXPECT_THAT(bytesOf(scanAll(page, kCodeMaskDotCode)),
                UnorderedElementsAre("the first one", "the middle one", "the first one"));
    TQB_setTargetRect(45, 45, 10, 10);
    EXPECT_THAT(read(page), IsRead("the middle one"));
}

TEST(DotCode, ReadsNothingInScreensOfDotsOrSlivers)
{
    std::mt19937 random(1);
    BitMatrix dots(150, 150);
    for (int y = 0; y < dots.height(); ++y) {
        // Dot positions alternate like a chessboard's fields, and about five in nine are filled,
        // the share that a Dot Code codeword has. The screen thus resembles a symbol in grid and
        // density, and just its content is random.
        for (int x = y % 2; x < dots.width(); x += 2)
            dots.set(x, y, random() % 9 < 5);
    }
    const GrayImage screen = dotted(dots);
    TQB_setLevel(3);
    EXPECT_THAT(read(screen), IsNotRead());

    // The page is 150 * 8 + 120 = 1320 pixels wide, so these strips range from 0.66 to 13.2 pixels
    // and include some narrower than a single dot.
    for (const float percent : {0.05f, 0.1f, 0.2f, 0.3f, 1.0f}) {
        TQB_setScanningRect(kCodeMaskDotCode, 50, 0, percent, 100);
        EXPECT_THAT(read(screen), IsNotRead());
    }
}

} // namespace
} // namespace skaldo::test
