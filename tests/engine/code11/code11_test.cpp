#include "support/engine/bars.h"
#include "support/engine/scan.h"

#include <utility>

namespace skaldo::test {
namespace {

// The encoder's option for the number of check characters.
constexpr int kNoCheck = 2;
constexpr int kOneCheck = 1;
constexpr int kTwoChecks = 0;

std::optional<TQResult> read(std::string_view data, int checks, std::uint32_t flags)
{
    TQB_setFlags(kCodeMaskCode11, flags);
    return scan(render(BARCODE_CODE11, data, {.option2 = checks}), kCodeMaskCode11);
}

TEST(Code11, ChecksAndRemovesWhatTheFlagsAskFor)
{
    EXPECT_THAT(read("123-45", kOneCheck, kCode11FlagOneCheck), IsRead("123-45", kTypeCode11));
    EXPECT_THAT(read("123-45", kOneCheck, 0), IsRead("123-455"));
    EXPECT_THAT(read("123-45", kTwoChecks, kCode11FlagTwoChecks), IsRead("123-45"));

    EXPECT_THAT(read("123-456", kNoCheck, kCode11FlagOneCheck), IsNotRead());
    EXPECT_THAT(read("123-4553", kNoCheck, kCode11FlagTwoChecks), IsNotRead());
    EXPECT_THAT(read("123-4552", kNoCheck, kCode11FlagTwoChecks), IsRead("123-45"));
}

TEST(Code11, OnlyLongSymbolsMayCarryASecondCheckCharacterUnannounced)
{
    EXPECT_THAT(read("0123456789-", kTwoChecks, kCode11FlagOneCheck), IsRead("0123456789-"));
    EXPECT_THAT(read("123-45", kTwoChecks, kCode11FlagOneCheck), IsRead("123-455"));
}

TEST(Code11, CountsCheckCharactersTowardTheMinimumLength)
{
    EXPECT_THAT(read("1234", kOneCheck, kCode11FlagOneCheck), IsRead("1234"));
    EXPECT_THAT(read("123", kOneCheck, kCode11FlagOneCheck), IsNotRead());
}

TEST(Code11, ReadsAtThreeToOneButNotAcrossAStartCharacter)
{
    const std::string bars = encodeBars(BARCODE_CODE11, "0123456789-", {.option2 = kNoCheck});
    TQB_setFlags(kCodeMaskCode11, 0);
    EXPECT_THAT(scan(drawBars(atThreeToOne(bars)), kCodeMaskCode11), IsRead("0123456789-"));
    EXPECT_THAT(scan(drawBars(std::string(bars).insert(42, bars, 0, 6)), kCodeMaskCode11), IsNotRead());
}

TEST(Code11, PrintInAQuietZoneKeepsAShortTurnedSymbolFromReading)
{
    // Lines across such a symbol leave it through its top or bottom, where the margin above or below passes for the
    // quiet zone that the print fills.
    const std::string bars = encodeBars(BARCODE_CODE11, "123-45");
    TQB_setFlags(kCodeMaskCode11, 0);
    for (const auto& sighting : shortAndTurned()) {
        TQB_setLevel(sighting.level);
        SCOPED_TRACE(testing::Message() << sighting);
        EXPECT_THAT(scan(drawBars(bars + "21", sighting.options), kCodeMaskCode11), IsNotRead());
        EXPECT_THAT(scan(drawBars("12" + bars, sighting.options), kCodeMaskCode11), IsNotRead());
        EXPECT_THAT(scan(drawBars(bars + "91", sighting.options), kCodeMaskCode11), IsRead("123-4552"));
    }
}

TEST(Code11, ReadsNoPieceOfAShortTurnedCodabarSymbol)
{
    // Codabar's elements at two to one make Code 11 characters, and a line that enters its bars through the top takes
    // the margin there for a quiet zone.
    for (const auto& [data, tilt] : {std::pair{"C:0$-8/8/:8.D", 5.12f}, {"A40156-3$8:B", -5.0f}}) {
        for (const float height : {5.0f, 8.0f}) {
            for (const int level : {2, 3, 4, 5}) {
                TQB_setLevel(level);
                const auto picture = drawBars(encodeBars(BARCODE_CODABAR, data),
                                              {.height = height, .moduleSize = 4, .margin = 40, .tilt = tilt});
                EXPECT_THAT(scan(picture, kCodeMaskCode11), IsNotRead())
                    << data << ", " << height << " modules, level " << level;
            }
        }
    }
}

TEST(Code11, ReadsATurnedSymbolWhoseOnlyWholeLineClipsItsFirstBar)
{
    // At this tilt, the lines of the highest effort cross the symbol steeply, and the only one that runs through all
    // its bars only clips a corner of the first one. Its quiet zone lies beyond the middle of that bar, not its edge.
    const std::string bars = encodeBars(BARCODE_CODE11, "26-0181");
    TQB_setFlags(kCodeMaskCode11, 0);
    TQB_setLevel(5);
    for (const float moduleSize : {3.0f, 4.0f}) {
        for (const int turns : {0, 1, 2, 3}) {
            const auto picture = drawBars(
                bars, {.height = 30, .moduleSize = moduleSize, .margin = 40, .quarterTurns = turns, .tilt = 30});
            EXPECT_THAT(scan(picture, kCodeMaskCode11), IsRead("26-0181-4"))
                << moduleSize << " px, " << turns << " quarter turns";
        }
    }
}

} // namespace
} // namespace skaldo::test
