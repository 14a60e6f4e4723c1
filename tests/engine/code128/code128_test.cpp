#include "engine/code128/text.h"
#include "engine/image/turn.h"
#include "support/engine/bars.h"
#include "support/engine/scan.h"

#include <fmt/format.h>

namespace skaldo::test {
namespace {

std::optional<TQResult> read(std::string_view data, int symbology = BARCODE_CODE128)
{
    return scan(render(symbology, data, {.moduleSize = 2}), kCodeMaskCode128);
}

TEST(Code128, ReadsEveryDigitPairAndEveryByte)
{
    for (int first = 0; first < 100; first += 25) {
        std::string digits;
        for (int pair = first; pair < first + 25; ++pair)
            digits += fmt::format("{:02}", pair);
        EXPECT_THAT(read(digits), IsRead(digits, kTypeCode128));
    }
    for (int first = 0; first < 256; first += 32) {
        std::string bytes;
        for (int byte = first; byte < first + 32; ++byte)
            bytes += static_cast<char>(byte);
        EXPECT_THAT(read(bytes), IsRead(bytes)) << first;
    }
}

TEST(Code128, ReadsShiftsLatchesAndSymbolsOfAnyLength)
{
    const std::string cases[] = {
        "A",
        "942080939729", // holds what looks like a stop
        "ab\tcd\r\na\r\n",
        "a\xE9z",
        "\xE9\xE9\xE9\xE9\xE9\xE9-\xE9\xE9\xE9\xE9\xE9plain again",
        std::string(100, '7'),
    };
    for (const std::string& data : cases)
        EXPECT_THAT(read(data), IsRead(data, Gs1::No));
}

TEST(Code128, ReportsGs1AndPrefixesTheIdentifierOnRequest)
{
    EXPECT_THAT(read("[10]AB[21]7", BARCODE_GS1_128), IsRead("10AB\x1d"
                                                             "217",
                                                             Gs1::Yes));

    TQB_setParam(kCodeMaskCode128, kParamResultPrefix, kResultPrefixAlways);
    EXPECT_THAT(read("[21]7", BARCODE_GS1_128), IsRead("]C1217", kTypeCode128));
    EXPECT_THAT(read("plain"), IsRead("]C0plain"));

    TQB_setParam(kCodeMaskCode128, kParamResultPrefix, kResultPrefixWithEci);
    EXPECT_THAT(read("plain"), IsRead("plain"));
}

TEST(Code128, RefusesAWrongCheckCharacterAndAStopWithoutQuietZone)
{
    const std::string bars = encodeBars(BARCODE_CODE128, "ABCD");
    EXPECT_THAT(scan(drawBars(bars), kCodeMaskCode128), IsRead("ABCD"));
    EXPECT_THAT(scan(drawBars(bars + "31"), kCodeMaskCode128), IsNotRead());

    std::string swapped = bars;
    std::swap_ranges(swapped.begin() + 6, swapped.begin() + 12, swapped.begin() + 12);
    EXPECT_THAT(scan(drawBars(swapped), kCodeMaskCode128), IsNotRead());
}

TEST(Code128, ADataCharacterIsNoStopEvenWhereTheCheckWouldBeRight)
{
    // 49 is the check character of what precedes it, and 28 with the next bar has nearly the widths of a stop.
    const std::string bars = encodeBars(BARCODE_GS1_128, "[01]55272131294928[10]HO6H");
    EXPECT_THAT(scan(drawBars(bars.substr(0, 10 * 6 + 1)), kCodeMaskCode128), IsNotRead());
}

TEST(Code128, SevenElementsOfAboutOneWidthAreNoStop)
{
    // Blur merges the narrow elements of another symbol, such as an EAN-13, into runs of about one width. Seven of
    // them, in half modules here, pass the limits on each of the stop's widths, but not the stop's modules edge to
    // edge.
    const auto halves = [](std::string widths) {
        for (char& width : widths)
            width = static_cast<char>('0' + 2 * (width - '0'));
        return widths;
    };
    const std::string data = halves(encodeBars(BARCODE_CODE128, "ABCD"));
    const std::string stop = data.substr(data.size() - 7);
    ASSERT_EQ(stop, "4662224");
    const RenderOptions options{.moduleSize = 1};
    EXPECT_THAT(scan(drawBars(data, options), kCodeMaskCode128), IsRead("ABCD"));
    EXPECT_THAT(scan(drawBars(data.substr(0, data.size() - 7) + "4543334", options), kCodeMaskCode128), IsNotRead());
}

TEST(Code128, RefusesValuesOutOfPlace)
{
    using Values = std::vector<std::uint8_t>;
    for (const Values& values : {Values{}, Values{104}, Values{5, 1, 6}, Values{104, 104, 2}, Values{104, 255, 50}})
        EXPECT_FALSE(code128::C128_decode(values));
}

TEST(Code128, VinModeReadsOnlyVinsAndKeepsTheirText)
{
    TQB_setFlags(kCodeMaskCode128, kCode128FlagVinOnly);
    EXPECT_THAT(read("I1M8GDM9AXKP042788"), IsRead("I1M8GDM9AXKP042788"));
    EXPECT_THAT(read("1M8GDM9A1KP042788"), IsNotRead());
}

TEST(Code128, CentricScanningPrefersTheSymbolNearestTheCentre)
{
    GrayImage page(900, 600, kWhite);
    paste(page, render(BARCODE_CODE128, "aside", {.moduleSize = 2, .margin = 0}), {40, 230});
    paste(page, render(BARCODE_CODE128, "centre", {.moduleSize = 2, .margin = 0}), {350, 270});
    EXPECT_THAT(scan(page, kCodeMaskCode128), IsRead("aside"));

    TQB_setFlags(kCodeMaskNone, kGlobalFlagCentric);
    EXPECT_THAT(scan(page, kCodeMaskCode128), IsRead("centre"));
}

TEST(Code128, NoiseGivesNoShortReadAtTheHighestEffort)
{
    // There lines are cut in so many ways that pieces of noise pass the check of a symbol with one data character.
    TQB_setLevel(5);
    TQB_setDirection(kDirectionOmni);
    EXPECT_THAT(scan(uniformNoise(400, 6), kCodeMaskCode128), IsNotRead());
    EXPECT_THAT(read("%"), IsRead("%", kTypeCode128));
}

TEST(Code128, ASymbolCutAtItsStartGivesNoShorterRead)
{
    // With the start cut off by the picture's edge, lines that enter the bars through their top find a start among the
    // data, after the margin above for a quiet zone, and the rest of this symbol happens to pass the check.
    constexpr int kModule = 2;
    const GrayImage symbol = render(BARCODE_CODE128, "AGVWDX23XOQ5MMS", {.height = 40, .moduleSize = kModule});
    const RectI ink = inkBounds(symbol);
    TQB_setLevel(5);
    for (int modules = 1; modules <= 12; ++modules) {
        const int cut = ink.left + modules * kModule;
        GrayImage picture(symbol.view().cropped({cut, 0, symbol.width() - cut, symbol.height()}));
        for (int turns = 0; turns < 4; ++turns, picture = turnedClockwise(picture)) {
            EXPECT_THAT(scan(picture, kCodeMaskCode128), testing::AnyOf(IsNotRead(), IsRead("AGVWDX23XOQ5MMS")))
                << modules << " modules cut off, " << turns << " quarter turns";
        }
    }
}

} // namespace
} // namespace skaldo::test
