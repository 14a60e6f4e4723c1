#include "support/engine/bars.h"
#include "support/engine/scan.h"

namespace skaldo::test {
namespace {

std::optional<TQResult> read(std::string_view data)
{
    return scan(render(BARCODE_CODE93, data, {.moduleSize = 2}), kCodeMaskCode93);
}

TEST(Code93, ReadsEveryCharacterAndSymbolsOfAnyLength)
{
    for (const char* data : {"A", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%0123456789ABCDEF"})
        EXPECT_THAT(read(data), IsRead(data, kTypeCode93));

    TQB_setMinLength(kCodeMaskCode93, 2);
    EXPECT_THAT(read("A"), IsNotRead());
}

TEST(Code93, ShowsShiftsAsLettersUnlessFullAsciiIsOn)
{
    EXPECT_THAT(read("\x01[!z"), IsRead("aAbKcAdZ"));
    TQB_setFlags(kCodeMaskCode93, kCode93FlagFullAscii);
    EXPECT_THAT(read("\x01[!z$"), IsRead("\x01[!z$"));
}

TEST(Code93, NeedsBothCheckCharactersAndTheStop)
{
    const std::string bars = encodeBars(BARCODE_CODE93, "ABCD");
    EXPECT_THAT(scan(drawBars(bars)), IsRead("ABCD"));
    for (const std::size_t character : {5, 6})
        EXPECT_THAT(scan(drawBars(std::string(bars).replace(6 * character, 6, "131112"))), IsNotRead()) << character;
    EXPECT_THAT(scan(drawBars(bars.substr(0, bars.size() - 6))), IsNotRead());
}

} // namespace
} // namespace skaldo::test
