#include "support/engine/render.h"
#include "support/engine/scan.h"

#include <skaldo/engine.h>

namespace skaldo::test {
namespace {

using testing::UnorderedElementsAre;

GrayImage symbolOf(std::string_view data, RenderOptions options = {})
{
    options.moduleSize = 10;
    return render(BARCODE_MAXICODE, data, options);
}

std::optional<TQResult> scanMaxiCode(const GrayImage& picture)
{
    return scan(picture, kCodeMaskMaxiCode);
}

TEST(MaxiCode, ReadsInEveryDirectionInBothModes)
{
    for (int i = 0; i < 24; ++i) {
        const std::string data = "Turned by " + std::to_string(15 * i) + " degrees";
        const GrayImage picture = symbolOf(
            data, {.margin = 20, .quarterTurns = i / 6, .tilt = 15 * static_cast<float>(i % 6), .blur = 1, .noise = 5});
        resetEngine();
        EXPECT_THAT(scanMaxiCode(picture), IsRead(data, kTypeMaxiCode));
        EXPECT_THAT(bytesOf(scanAll(picture, kCodeMaskMaxiCode)), UnorderedElementsAre(data));
    }
}

TEST(MaxiCode, PrefixesTheSymbologyIdentifierOnRequest)
{
    const GrayImage carrier = symbolOf("ABC", {.option1 = 2, .configure = [](zint_symbol& symbol) {
                                                   std::string_view("12345056001").copy(symbol.primary, 11);
                                               }});
    const GrayImage programming = symbolOf("ABC", {.option1 = 6});
    EXPECT_THAT(scanMaxiCode(programming), IsRead("", kTypeMaxiCode));

    TQB_setParam(kCodeMaskMaxiCode, kParamResultPrefix, kResultPrefixAlways);
    EXPECT_THAT(scanMaxiCode(symbolOf("ABC")), IsRead("]U0ABC"));
    EXPECT_THAT(scanMaxiCode(carrier), IsRead("]U112345\035056\035001\035ABC"));
    EXPECT_THAT(scanMaxiCode(programming), IsRead("]U0"));
}

TEST(MaxiCode, ReadsAStainedSymbolWithinItsErrorCorrectionOnly)
{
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
    TQB_setScanningRect(kCodeMaskMaxiCode, 50, 5, 50, 95);

    const auto read = scanMaxiCode(page);
    ASSERT_THAT(read, IsRead("RIGHT"));
    const RectI ink = inkBounds(symbol);
    EXPECT_THAT(read, IsOutlinedAt({symbol.width() + ink.left + 5, ink.top + 5, ink.width - 10, ink.height - 10}, 4));
    EXPECT_EQ(read->subtype, kTypeNone);
    EXPECT_EQ(read->modulesCountX, 30);
    EXPECT_EQ(read->modulesCountY, 33);
    EXPECT_NEAR(read->moduleSizeX, 10, 0.5);
    EXPECT_NEAR(read->moduleSizeY, 10, 0.5);
}

TEST(MaxiCode, ChoosesAmongSeveralSymbols)
{
    const GrayImage page = sideBySide(sideBySide(symbolOf("LEFT"), symbolOf("MIDDLE")), symbolOf("RIGHT"));
    TQB_setTargetRect(80, 40, 5, 20);
    EXPECT_THAT(scanMaxiCode(page), IsRead("RIGHT"));

    resetEngine();
    const GrayImage mixed = sideBySide(page, render(BARCODE_AZTEC, "SQUARE"));
    EXPECT_THAT(bytesOf(scanAll(mixed, kCodeMaskMaxiCode | kCodeMaskAztec)),
                UnorderedElementsAre("LEFT", "MIDDLE", "RIGHT", "SQUARE"));
}

} // namespace
} // namespace skaldo::test
