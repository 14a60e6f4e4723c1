#include "support/engine/bars.h"
#include "support/engine/scan.h"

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

} // namespace
} // namespace skaldo::test
