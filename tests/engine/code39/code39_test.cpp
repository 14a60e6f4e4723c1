/*
 * Checks what the Code 39 reader returns and what it refuses, on symbols rendered whole or drawn
 * from a string of element widths. Settings go in through global TQB_ calls and stay in force for
 * later scans, so they must be set before the scan they are meant for. Several refusals are paired
 * with a picture that differs in one detail and does read, which shows that the detail decides.
 */
#include "support/engine/bars.h"
#include "support/engine/scan.h"

#include <tuple>
#include <vector>

namespace skaldo::test {
namespace {

constexpr char kVin[] = "1M8GDM9AXKP042788";
constexpr char kForty[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $";

// Sets the flags anew on each call, so the default of 0 clears those of an earlier read. Other
// settings, such as a minimum length, carry over.
std::optional<TQResult> read(std::string_view data, std::uint32_t flags = 0, int symbology = BARCODE_CODE39)
{
    TQB_setFlags(kCodeMaskCode39, flags);
    return scan(render(symbology, data, {.moduleSize = 2}), kCodeMaskCode39);
}

TEST(Code39, ReadsEveryCharacterInALongSymbolAtEitherRatio)
{
    const std::string data = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%0123456789ABCDEF";
    EXPECT_THAT(read(data), IsRead(data, kTypeCode39));
    EXPECT_THAT(scan(drawBars(atThreeToOne(encodeBars(BARCODE_CODE39, data)), {.moduleSize = 2})), IsRead(data));
}

TEST(Code39, KeepsToTheMinimumLength)
{
    EXPECT_THAT(read("ABCDE"), IsRead("ABCDE"));
    EXPECT_THAT(read("ABCD"), IsNotRead());
    TQB_setMinLength(kCodeMaskCode39, 1);
    EXPECT_THAT(read("A"), IsRead("A"));
}

TEST(Code39, ChecksAndRemovesTheCheckCharacterOnRequest)
{
    // The values of C, O, D, E, 3 and 9 are 12 + 24 + 13 + 14 + 3 + 9 = 75, and 75 mod 43 is 32,
    // the value of W. X is 33 and fails.
    EXPECT_THAT(read("CODE39W"), IsRead("CODE39W"));
    EXPECT_THAT(read("CODE39W", kCode39FlagCheckCharacter), IsRead("CODE39"));
    EXPECT_THAT(read("CODE39X", kCode39FlagCheckCharacter), IsNotRead());
}

TEST(Code39, NeedsAStopWithAQuietZoneUnlessToldOtherwise)
{
    const std::string bars = encodeBars(BARCODE_CODE39, "ABCDEF");
    // Ten digits are the nine elements of the stop and the gap before it, so the picture ends with
    // the last bar of F.
    const GrayImage cutOff = drawBars(bars.substr(0, bars.size() - 10));
    EXPECT_THAT(scan(cutOff, kCodeMaskCode39), IsNotRead());
    // The bars end with a bar, so "21" adds a space of two modules and then a bar of one, too
    // close to the stop.
    EXPECT_THAT(scan(drawBars(bars + "21"), kCodeMaskCode39), IsNotRead());

    TQB_setFlags(kCodeMaskCode39, kCode39FlagStopOptional);
    EXPECT_THAT(scan(cutOff, kCodeMaskCode39), IsRead("ABCDEF"));
}

TEST(Code39, ADataCharacterThatPassesTheStartTestBeginsNoRead)
{
    // In pixels: an X whose widths, as blur and noise leave them, also pass the test for a start: its first and fifth
    // elements wide, the fifth and seventh alike, and the seventh wider than the ninth, which stays wide.
    constexpr int kFakeStart[] = {10, 22, 10, 10, 22, 10, 15, 10, 16};
    constexpr int kModule = 10;
    constexpr int kMargin = 120;
    const std::string bars = encodeBars(BARCODE_CODE39, "CODE39");

    // Both pictures share every width from the eleventh on; only the start character and its gap
    // are exchanged. The real start must read, or the refusal of the fake one would prove nothing.
    const auto drawn = [&](bool fake) {
        std::vector<int> widths{kMargin};
        if (fake) {
            widths.insert(widths.end(), std::begin(kFakeStart), std::end(kFakeStart));
            widths.push_back(kModule);
        } else {
            for (const char digit : bars.substr(0, 10))
                widths.push_back((digit - '0') * kModule);
        }
        for (const char digit : bars.substr(10))
            widths.push_back((digit - '0') * kModule);
        widths.push_back(kMargin);

        int length = 0;
        for (const int width : widths)
            length += width;
        GrayImage picture(length, 60, kWhite);
        int x = 0;
        // The list opens with the margin, so even entries are light and odd ones dark. A symbol
        // has an odd number of elements, which makes the closing margin light too.
        for (std::size_t k = 0; k < widths.size(); ++k) {
            for (const int end = x + widths[k]; x < end; ++x) {
                for (int y = 0; y < picture.height(); ++y)
                    picture(x, y) = k % 2 == 0 ? kWhite : kBlack;
            }
        }
        return picture;
    };
    EXPECT_THAT(scan(drawn(false), kCodeMaskCode39), IsRead("CODE39"));
    EXPECT_THAT(scan(drawn(true), kCodeMaskCode39), IsNotRead());
}

TEST(Code39, PrintInAQuietZoneKeepsTheSymbolFromReading)
{
    // Lines that slant out of the bars beside the print see the margin above or below it there.
    const std::string bars = encodeBars(BARCODE_CODE39, "CODE39");
    for (const std::string& symbol : {bars, atThreeToOne(bars)}) {
        for (const float moduleSize : {1.5f, 2.0f, 3.0f}) {
            const RenderOptions options{.moduleSize = moduleSize};
            EXPECT_THAT(scan(drawBars(symbol + "11", options), kCodeMaskCode39), IsNotRead()) << moduleSize;
            EXPECT_THAT(scan(drawBars("11" + symbol, options), kCodeMaskCode39), IsNotRead()) << moduleSize;
            // Same bar, but four modules away instead of one: the space decides, not the presence
            // of print.
            EXPECT_THAT(scan(drawBars(symbol + "41", options), kCodeMaskCode39), IsRead("CODE39")) << moduleSize;
        }
    }
}

TEST(Code39, ReadsShortSymbolsTurnedBetweenTheLines)
{
    // Every line that crosses such a symbol whole leaves it through its top or bottom just beyond its ends.
    struct Short {
        int symbology;
        const char* data;
        // Differs from the data for Code 32, where the check digit is returned as well.
        const char* read;
        float height; // modules
        float tilt;
    };
    // Stays on for the plain symbols too, which must still come back as their own text.
    TQB_setFlags(kCodeMaskCode39, kCode39FlagCode32);
    for (const auto& [symbology, data, expected, height, tilt] :
         {Short{BARCODE_CODE39, "CODE39TEST", "CODE39TEST", 12, 6},
          Short{BARCODE_CODE32, "01234567", "012345676", 8, -7}, Short{BARCODE_CODE39, kForty, kForty, 50, 5}}) {
        const GrayImage picture =
            render(symbology, data, {.height = height, .moduleSize = 3, .margin = 40, .tilt = tilt});
        for (const int level : {2, 3, 4, 5}) {
            TQB_setLevel(level);
            EXPECT_THAT(scan(picture, kCodeMaskCode39), IsRead(expected)) << data << " at level " << level;
        }
    }
}

TEST(Code39, PrintInAQuietZoneKeepsAShortTurnedSymbolFromReading)
{
    const std::string bars = encodeBars(BARCODE_CODE39, "CODE39");
    for (const std::string& symbol : {bars, atThreeToOne(bars)}) {
        for (const auto& sighting : shortAndTurned()) {
            TQB_setLevel(sighting.level);
            SCOPED_TRACE(testing::Message() << sighting);
            EXPECT_THAT(scan(drawBars(symbol + "11", sighting.options), kCodeMaskCode39), IsNotRead());
            EXPECT_THAT(scan(drawBars("11" + symbol, sighting.options), kCodeMaskCode39), IsNotRead());
            // The counterpart to the two refusals: it shows that the symbol is readable at this
            // level, size and tilt.
            EXPECT_THAT(scan(drawBars(symbol + "41", sighting.options), kCodeMaskCode39), IsRead("CODE39"));
        }
    }
}

TEST(Code39, ReadsAPictureThatEndsAtTheQuietZone)
{
    TQB_setFlags(kCodeMaskCode39, kCode39FlagCode32);
    for (const auto& [symbology, data, read] :
         {std::tuple{BARCODE_CODE39, "CODE39TEST", "CODE39TEST"}, {BARCODE_CODE32, "01234567", "012345676"}}) {
        for (const auto& sighting : cutToTheQuietZone()) {
            TQB_setLevel(sighting.level);
            // The same picture is scanned and measured, so the expected outline follows the ink
            // through every size and turn.
            const GrayImage picture = render(symbology, data, sighting.options);
            EXPECT_THAT(scan(picture, kCodeMaskCode39),
                        testing::AllOf(IsRead(read), IsOutlinedAt(inkBounds(picture), sighting.options.moduleSize + 2)))
                << data << ", " << sighting;
        }
    }
}

TEST(Code39, ConvertsFullAsciiOnRequestWhereEveryPairIsValid)
{
    // Four symbols of 32 characters cover all 128 codes. The first starts with a zero byte, so the
    // text is built by appending and compared with its length, not as a C string.
    for (int first = 0; first < 128; first += 32) {
        std::string ascii;
        for (int byte = first; byte < first + 32; ++byte)
            ascii += static_cast<char>(byte);
        EXPECT_THAT(read(ascii, kCode39FlagFullAscii, BARCODE_EXCODE39), IsRead(ascii));
    }
    // Without the flag the pairs stay as printed; with it they would become "abc".
    EXPECT_THAT(read("+A+B+C"), IsRead("+A+B+C"));
    // A lone "$" at the end, "/Q" and "+1" are no pairs. One of them leaves the whole text as it
    // is, including the valid "+A+B".
    for (const char* invalid : {"+A+B$", "+A+B/Q", "+A+B+1"})
        EXPECT_THAT(read(invalid, kCode39FlagFullAscii), IsRead(invalid));
}

TEST(Code39, ConvertsCode32OnRequestWhereItsCheckDigitIsRight)
{
    // The check digit adds 0 + 2 + 4 + 6 = 12 to the digit sums of the doubled 1, 3, 5 and 7,
    // which are 2 + 6 + 1 + 5 = 14: 26 ends in 6.
    EXPECT_THAT(read("01234567", kCode39FlagCode32, BARCODE_CODE32), IsRead("012345676", kTypeCode32));
    EXPECT_THAT(read("01234567", kCode39FlagCode32 | kCode39FlagCode32Prefix, BARCODE_CODE32), IsRead("A012345676"));
    // In base 32 "0CSSBF" is 12345677, whose last digit should be 6; "A" is not among the Code 32
    // digits; "ZZZZZZ" is 1073741823, more than nine digits hold.
    for (const char* plain : {"0CSSBF", "0CSSBA", "ZZZZZZ"})
        EXPECT_THAT(read(plain, kCode39FlagCode32), IsRead(plain, kTypeCode39));
}

TEST(Code39, ABetterPlainReadAfterACode32OneIsPlain)
{
    TQB_setFlags(kCodeMaskCode39, kCode39FlagCode32);
    const auto page = oneAboveTheOther(render(BARCODE_CODE32, "01234567", {.margin = 40}),
                                       render(BARCODE_CODE39, "A MUCH LONGER TEXT", {.margin = 40}));
    // The type has to come from the read that is kept, not linger from the Code 32 symbol.
    EXPECT_THAT(scan(page, kCodeMaskCode39), IsRead("A MUCH LONGER TEXT", kTypeCode39));
}

TEST(Code39, VinModeReadsOnlyVinsAndDropsTheImportMark)
{
    EXPECT_THAT(read(kVin, kCode39FlagVinOnly), IsRead(kVin));
    EXPECT_THAT(read(std::string("I") + kVin, kCode39FlagVinOnly), IsRead(kVin));
    // The ninth character is the check digit: the weighted sum of this VIN is 351, and 351 mod 11
    // is 10, written X. A 1 there is wrong.
    EXPECT_THAT(read("1M8GDM9A1KP042788", kCode39FlagVinOnly), IsNotRead());
}

TEST(Code39, VinModeFallsBackOnRowsThatNoLineCrosses)
{
    for (const int turns : {0, 2}) {
        const GrayImage symbol =
            render(BARCODE_CODE39, kVin, {.height = 6, .moduleSize = 3, .margin = 0, .quarterTurns = turns});
        GrayImage page(900, 900, kWhite);
        paste(page, symbol, {70, 50});

        // Clears the flag that the previous turn left on. The refusal then shows that the ordinary
        // lines miss this symbol, only 18 pixels high, so the read below must come from the
        // fallback.
        TQB_setFlags(kCodeMaskCode39, 0);
        EXPECT_THAT(scan(page, kCodeMaskCode39), IsNotRead());
        TQB_setFlags(kCodeMaskCode39, kCode39FlagVinOnly);
        EXPECT_THAT(scan(page, kCodeMaskCode39),
                    testing::AllOf(IsRead(kVin, kTypeCode39), IsOutlinedAt(inkBounds(page), 5)));
    }
}

} // namespace
} // namespace skaldo::test
