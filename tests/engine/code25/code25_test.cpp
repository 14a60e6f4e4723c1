#include "support/engine/bars.h"
#include "support/engine/scan.h"

namespace skaldo::test {
namespace {

std::optional<TQResult> read(int symbology, std::string_view data, const RenderOptions& options = {})
{
    return scan(render(symbology, data, options), kCodeMaskCode25);
}

/** The encoder has neither COOP nor the inverted variant. */
GrayImage drawCoop(std::string_view digits)
{
    constexpr const char* kDigits[] = {"22111", "11122", "11212", "11221", "12112",
                                       "12121", "12211", "21112", "21121", "21211"};
    std::string bars = "2121";
    for (const char digit : digits)
        bars += kDigits[digit - '0'] + std::string("1");
    return drawBars(bars + "122", {.moduleSize = 3});
}

TEST(Code25, ReadsEachVariantByItsOwnSubcodeOnly)
{
    const std::string digits = "0123456789";
    const std::tuple<GrayImage, std::uint32_t, TQResultType> variants[] = {
        {render(BARCODE_C25INTER, digits), kSubcodeCode25Interleaved, kTypeCode25Interleaved},
        {render(BARCODE_C25IND, digits), kSubcodeCode25Standard, kTypeCode25Standard},
        {render(BARCODE_C25IATA, digits), kSubcodeCode25Iata, kTypeCode25Iata},
        {render(BARCODE_C25STANDARD, digits, {.quarterTurns = 2}), kSubcodeCode25Matrix, kTypeCode25Matrix},
        {drawCoop(digits), kSubcodeCode25Coop, kTypeCode25Coop},
        {drawBars("1" + encodeBars(BARCODE_C25IND, digits) + "1"), kSubcodeCode25Inverted, kTypeCode25Inverted},
    };
    const std::uint32_t all = TQB_getActiveSubcodes(kCodeMaskCode25);
    for (const auto& [picture, subcode, type] : variants) {
        for (const std::uint32_t subcodes : {all, subcode}) {
            TQB_setActiveSubcodes(kCodeMaskCode25, subcodes);
            EXPECT_THAT(scan(picture, kCodeMaskCode25), IsRead(digits, type)) << subcodes;
        }
        TQB_setActiveSubcodes(kCodeMaskCode25, all & ~subcode);
        EXPECT_THAT(scan(picture, kCodeMaskCode25), IsNotRead()) << subcode;
    }
}

TEST(Code25, ReadsMatrixWithItsQuietZoneBeforeADarkSurfaceOrTheEdge)
{
    // Ten modules of light, the quiet zone that the standard asks for; the start opens with a bar four modules wide.
    for (const int module : {2, 3, 5, 8}) {
        for (const int turns : {0, 2}) {
            const auto symbol = render(BARCODE_C25STANDARD, "123456",
                                       {.moduleSize = static_cast<float>(module), .margin = 0, .quarterTurns = turns});
            for (const int dark : {0, 24}) {
                EXPECT_THAT(scan(onDarkSurface(symbol, {10 * module, 0}, dark), kCodeMaskCode25),
                            IsRead("123456", kTypeCode25Matrix))
                    << module << " px, " << turns << " turns, dark " << dark;
            }
        }
    }
}

TEST(Code25, DarkBarsAreNeverReadAsTheInvertedVariant)
{
    // Dark print one module before and after the symbol, across half its height: there the standard variant finds no
    // quiet zone, and the frame of the inverted one would fit it.
    const std::string digits = "616665";
    const std::string bars = encodeBars(BARCODE_C25IND, digits);
    const RenderOptions options{.moduleSize = 3, .tilt = 2};
    const GrayImage picture = oneAboveTheOther(drawBars("71" + bars + "17", options), drawBars(bars, options));
    EXPECT_THAT(scan(picture, kCodeMaskCode25), IsRead(digits, kTypeCode25Standard));

    const GrayImage inverted = drawBars("1" + bars + "1", {.tilt = 3, .noise = 8});
    EXPECT_THAT(scan(inverted, kCodeMaskCode25), IsRead(digits, kTypeCode25Inverted));
}

TEST(Code25, FourteenDigitsWithTheirCheckAreItf14InAnyVariant)
{
    EXPECT_THAT(read(BARCODE_C25INTER, "15400141288763"), IsRead("15400141288763", kTypeItf14));
    EXPECT_THAT(read(BARCODE_C25IND, "15400141288763"), IsRead("15400141288763", kTypeItf14));
    EXPECT_THAT(read(BARCODE_C25INTER, "15400141288764"), IsRead("15400141288764", kTypeCode25Interleaved));

    TQB_setActiveSubcodes(kCodeMaskCode25, kSubcodeCode25Itf14);
    EXPECT_THAT(read(BARCODE_C25INTER, "15400141288763"), IsRead("15400141288763", kTypeItf14));
    EXPECT_THAT(read(BARCODE_C25INTER, "15400141288764"), IsNotRead());
}

TEST(Code25, ChecksAndRemovesTheCheckDigitOnRequest)
{
    TQB_setFlags(kCodeMaskCode25, kCode25FlagCheckDigit);
    const RenderOptions withCheck{.option2 = 1};
    EXPECT_THAT(read(BARCODE_C25INTER, "12345", withCheck), IsRead("12345"));
    EXPECT_THAT(read(BARCODE_C25IND, "12348"), IsRead("1234"));
    EXPECT_THAT(read(BARCODE_C25IATA, "123456", withCheck), IsRead("123456", kTypeCode25Iata));
    EXPECT_THAT(read(BARCODE_C25INTER, "15400141288763"), IsRead("1540014128876", kTypeItf14));
    EXPECT_THAT(read(BARCODE_C25IND, "12347"), IsNotRead());
}

TEST(Code25, KeepsToTheMinimumLength)
{
    for (const int symbology : {BARCODE_C25INTER, BARCODE_C25IATA, BARCODE_C25STANDARD}) {
        TQB_setMinLength(kCodeMaskCode25, 5);
        EXPECT_THAT(read(symbology, "1234"), IsNotRead());
        TQB_setMinLength(kCodeMaskCode25, 4);
        EXPECT_THAT(read(symbology, "1234"), IsRead("1234"));
    }
}

TEST(Code25, ADoubtfulDigitIsTrustedOnlyInItf14)
{
    // The wide bars of the second pair are four and seven modules wide, where they should be six.
    const auto readDistorted = [](std::string_view digits) {
        std::string bars = encodeBars(BARCODE_C25INTER, digits);
        for (char& width : bars)
            width = width == '1' ? '2' : '6';
        bars[18] = '4';
        bars[22] = '7';
        return scan(drawBars(bars, {.moduleSize = 2}), kCodeMaskCode25);
    };
    EXPECT_THAT(readDistorted("15400141288763"), IsRead("15400141288763", kTypeItf14));
    EXPECT_THAT(readDistorted("15400141288764"), IsNotRead());
}

TEST(Code25, ASlantingLineDoesNotReadAPieceOfTheSymbol)
{
    const std::string digits = "888652370511";
    for (float tilt = -9; tilt <= 9; tilt += 1.5f)
        EXPECT_THAT(read(BARCODE_C25IATA, digits, {.height = 40, .moduleSize = 2, .tilt = tilt}), IsRead(digits))
            << tilt;
}

} // namespace
} // namespace skaldo::test
