/*
 * Scans drawn MaxiCode symbols through the engine and compares text, type and outline with what
 * was drawn. symbolOf() draws at 10 pixels a module, smallSymbolOf() shrinks a larger drawing, and
 * sideBySide() joins symbols into a page. scanMaxiCode() returns one result and scanAll() several.
 * Settings stay in force from one scan to the next, so loops and steps that need a fresh engine
 * call resetEngine() and set their parameters after it.
 */
#include "support/engine/render.h"
#include "support/engine/scan.h"

#include <skaldo/engine.h>

namespace skaldo::test {
namespace {

using testing::UnorderedElementsAre;

GrayImage symbolOf(std::string_view data, RenderOptions options = {})
{
    // Replaces any module size in options, since the outline test counts on 10 pixels.
    options.moduleSize = 10;
    return render(BARCODE_MAXICODE, data, options);
}

/**
 * A symbol drawn at 12 pixels a module with a module of white around it, and shrunk to a few pixels a module, as a
 * label that is printed or scanned at a low resolution is: each pixel the mean of those that it covers.
 */
GrayImage smallSymbolOf(std::string_view data, int pixelsPerModule, int quarterTurns)
{
    // Divisible by 2, 3 and 4, the sizes the tests ask for, so that a module shrinks to whole
    // pixels.
    constexpr int kDrawn = 12;

    const GrayImage drawn =
        render(BARCODE_MAXICODE, data, {.moduleSize = kDrawn, .margin = kDrawn, .quarterTurns = quarterTurns});
    const int factor = kDrawn / pixelsPerModule;
    // The division drops a last column or row that is narrower than factor, which is only white
    // margin.
    GrayImage picture(drawn.width() / factor, drawn.height() / factor);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            int sum = 0;
            // i walks through a square of factor x factor pixels: at 2 pixels a module, factor is
            // 6 and 36 pixels make one.
            for (int i = 0; i < factor * factor; ++i)
                sum += drawn(factor * x + i % factor, factor * y + i / factor);
            picture(x, y) = static_cast<std::uint8_t>(sum / (factor * factor));
        }
    }
    return picture;
}

std::optional<TQResult> scanMaxiCode(const GrayImage& picture)
{
    return scan(picture, kCodeMaskMaxiCode);
}

TEST(MaxiCode, ReadsInEveryDirectionInBothModes)
{
    for (int i = 0; i < 24; ++i) {
        const std::string data = "Turned by " + std::to_string(15 * i) + " degrees";
        // Quarter turns and tilt add up to 15 * i degrees: i = 23 gives 3 * 90 + 75 = 345.
        const GrayImage picture = symbolOf(
            data, {.margin = 20, .quarterTurns = i / 6, .tilt = 15 * static_cast<float>(i % 6), .blur = 1, .noise = 5});
        resetEngine();
        EXPECT_THAT(scanMaxiCode(picture), IsRead(data, kTypeMaxiCode));
        EXPECT_THAT(bytesOf(scanAll(picture, kCodeMaskMaxiCode)), UnorderedElementsAre(data));
    }
}

TEST(MaxiCode, PrefixesTheSymbologyIdentifierOnRequest)
{
    // The primary part is postcode 12345, country 056 and service 001, which come out separated by
    // \035 and with the identifier ]U1 instead of ]U0.
    const GrayImage carrier = symbolOf("ABC", {.option1 = 2, .configure = [](zint_symbol& symbol) {
                                                   std::string_view("12345056001").copy(symbol.primary, 11);
                                               }});
    const GrayImage programming = symbolOf("ABC", {.option1 = 6});
    // A symbol of mode 6 counts as read but gives no text, so with the prefix switched on the
    // identifier stands alone.
    EXPECT_THAT(scanMaxiCode(programming), IsRead("", kTypeMaxiCode));

    TQB_setParam(kCodeMaskMaxiCode, kParamResultPrefix, kResultPrefixAlways);
    EXPECT_THAT(scanMaxiCode(symbolOf("ABC")), IsRead("]U0ABC"));
    EXPECT_THAT(scanMaxiCode(carrier), IsRead("]U112345\035056\035001\035ABC"));
    EXPECT_THAT(scanMaxiCode(programming), IsRead("]U0"));
}

TEST(MaxiCode, ReadsAStainedSymbolWithinItsErrorCorrectionOnly)
{
    // Both stains are 200 pixels wide; only the height decides whether the check words still
    // suffice.
    for (const auto& [stain, readable] : {std::pair{40, true}, {100, false}}) {
        GrayImage picture = symbolOf("STAINED");
        paste(picture, GrayImage(200, stain, kBlack), {60, 50});
        EXPECT_THAT(scanMaxiCode(picture), readable ? IsRead("STAINED") : IsNotRead());
    }
}

TEST(MaxiCode, OutlinesTheCornerModulesInsideTheScanningRectangle)
{
    const GrayImage symbol = symbolOf("RIGHT");
    const GrayImage page = sideBySide(symbolOf("LEFT"), symbol);
    // In percent of the page: the right half without the top 5 percent, so LEFT lies outside.
    TQB_setScanningRect(kCodeMaskMaxiCode, 50, 5, 50, 95);

    const auto read = scanMaxiCode(page);
    ASSERT_THAT(read, IsRead("RIGHT"));
    const RectI ink = inkBounds(symbol);
    // The outline runs through the middles of the corner modules, so half a module of 10 pixels
    // comes off each side. Both symbols are equally wide, which makes symbol.width() the offset of
    // the right one.
    EXPECT_THAT(read, IsOutlinedAt({symbol.width() + ink.left + 5, ink.top + 5, ink.width - 10, ink.height - 10}, 4));
    EXPECT_EQ(read->subtype, kTypeNone);
    // A MaxiCode symbol has 33 rows of at most 30 modules.
    EXPECT_EQ(read->modulesCountX, 30);
    EXPECT_EQ(read->modulesCountY, 33);
    EXPECT_NEAR(read->moduleSizeX, 10, 0.5);
    EXPECT_NEAR(read->moduleSizeY, 10, 0.5);
}

TEST(MaxiCode, ReadsAndOutlinesSymbolsOfAFewPixelsAModule)
{
    const struct {
        std::string_view data;
        int pixelsPerModule;
        int quarterTurns;
        int level;
    } cases[] = {{"SMALL MODULES", 2, 2, 3},
                 {"SMALL MODULES", 3, 3, 2},
                 {"Kleine Module", 3, 1, 3},
                 {"1Z999AA10123456784", 4, 3, 2}};
    for (const auto& [data, pixelsPerModule, quarterTurns, level] : cases) {
        SCOPED_TRACE(testing::Message() << pixelsPerModule << " px, " << quarterTurns << " turns, level " << level);
        const GrayImage picture = smallSymbolOf(data, pixelsPerModule, quarterTurns);
        resetEngine();
        TQB_setLevel(level);

        const auto read = scanMaxiCode(picture);
        EXPECT_THAT(read, IsRead(std::string(data), kTypeMaxiCode));
        const RectI ink = inkBounds(picture);
        // Half a module rounded down, 1 for 2 or 3 pixels and 2 for 4. The tolerance of a whole
        // module makes up for the rounding.
        const int half = pixelsPerModule / 2;
        EXPECT_THAT(read, IsOutlinedAt({ink.left + half, ink.top + half, ink.width - 2 * half, ink.height - 2 * half},
                                       static_cast<float>(pixelsPerModule)));
        // At 2 px a module the finder pre-pass, from which multi-code mode reads, finds no bull's-eye.
        if (pixelsPerModule > 2) {
            // Starts afresh so that the scan before cannot help this one; the level then has to be
            // set again.
            resetEngine();
            TQB_setLevel(level);
            EXPECT_THAT(bytesOf(scanAll(picture, kCodeMaskMaxiCode)), testing::ElementsAre(std::string(data)));
        }
    }
}

TEST(MaxiCode, ChoosesAmongSeveralSymbols)
{
    const GrayImage page = sideBySide(sideBySide(symbolOf("LEFT"), symbolOf("MIDDLE")), symbolOf("RIGHT"));
    // From 80 to 85 percent of the width lies inside the last of the three symbols, which begins
    // at about 67 percent.
    TQB_setTargetRect(80, 40, 5, 20);
    EXPECT_THAT(scanMaxiCode(page), IsRead("RIGHT"));

    // Takes away the target rectangle, as now all symbols of both types are wanted from one
    // picture.
    resetEngine();
    const GrayImage mixed = sideBySide(page, render(BARCODE_AZTEC, "SQUARE"));
    EXPECT_THAT(bytesOf(scanAll(mixed, kCodeMaskMaxiCode | kCodeMaskAztec)),
                UnorderedElementsAre("LEFT", "MIDDLE", "RIGHT", "SQUARE"));
}

} // namespace
} // namespace skaldo::test
