#include "support/engine/bars.h"
#include "support/engine/scan.h"

#include <vector>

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

TEST(Code93, NeedsLightBeforeTheStartAndAfterTheTerminationBar)
{
    // The widths, in tenths of a pixel from the start bar to the termination bar, that faint noise on a light grey
    // gradient was cut into at the highest effort. They pass for "U" with both check characters.
    constexpr int kNoise[] = {15, 15, 12, 16, 63, 13, 42, 39, 15, 31, 44, 18, 23, 20, 16, 13,
                              19, 17, 21, 45, 18, 45, 40, 13, 12, 17, 12, 17, 57, 14, 17};
    // What the noise held beside them: a space of 2.5 px and a bar before, a space of 3.1 px and a bar after.
    constexpr int kSpaceBefore = 25;
    constexpr int kSpaceAfter = 31;
    constexpr int kBar = 15;
    constexpr int kMargin = 400;
    constexpr int kScale = 4;

    struct Case {
        bool barBefore;
        bool barAfter;
        bool read;
    };
    for (const Case c :
         {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}, Case{true, true, false}}) {
        std::vector<int> widths{kMargin};
        if (c.barBefore)
            widths.insert(widths.end(), {kBar, kSpaceBefore});
        widths.insert(widths.end(), std::begin(kNoise), std::end(kNoise));
        if (c.barAfter)
            widths.insert(widths.end(), {kSpaceAfter, kBar});
        widths.push_back(kMargin);

        int length = 0;
        for (const int width : widths)
            length += width * kScale / 10;
        GrayImage picture(length, 40, kWhite);
        int x = 0;
        for (std::size_t k = 0; k < widths.size(); ++k) {
            const int end = x + widths[k] * kScale / 10;
            for (; x < end; ++x) {
                for (int y = 0; y < picture.height(); ++y)
                    picture(x, y) = k % 2 == 0 ? kWhite : kBlack;
            }
        }
        for (const int level : {1, 5}) {
            TQB_setLevel(level);
            EXPECT_THAT(scan(picture, kCodeMaskCode93), c.read ? IsRead("U") : IsNotRead())
                << "bar before " << c.barBefore << ", after " << c.barAfter << ", level " << level;
        }
    }
}

TEST(Code93, ReadsNothingInTheRowsOfAStackedSymbol)
{
    // A line that slants from one row of a small blurred symbol into the next found widths there that pass for a start,
    // "W1" and both check characters, and a stop, with a space of a module before the start. Across the bars, the
    // narrow elements beside the start are too faint to count as print.
    TQB_setLevel(5);
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect);
    struct Case {
        float module;
        float tilt;
        float blur;
        int quarterTurns;
    };
    for (const Case c : {Case{1.54f, -3.4f, 1.05f, 0}, Case{1.58f, -4, 0.95f, 0}, Case{1.58f, 3.7f, 0.95f, 2}}) {
        const GrayImage picture = render(BARCODE_DBAR_EXPSTK, "[01]93411111730807[10]L0ZTUXA[21]67QYT",
                                         {.option2 = 4,
                                          .moduleSize = c.module,
                                          .margin = 12,
                                          .quarterTurns = c.quarterTurns,
                                          .tilt = c.tilt,
                                          .blur = c.blur,
                                          .noise = 14});
        EXPECT_THAT(scan(picture, kCodeMaskCode93), IsNotRead()) << c.module << " px, tilt " << c.tilt;
    }
}

TEST(Code93, ReadsASymbolCroppedTightAtItsStartOrItsEnd)
{
    // Small enough that the first bar of the start and the termination bar lie on the outermost pixels, and the
    // picture's edge runs along them, at the start of the lines or at their end.
    for (const int turns : {0, 1, 2, 3}) {
        const GrayImage whole =
            render(BARCODE_CODE93, "8VX", {.height = 25, .moduleSize = 1.5f, .margin = 12, .quarterTurns = turns});
        const RectI ink = inkBounds(whole);
        const RectI tight = turns % 2 == 0 ? RectI{ink.left, 0, ink.width, whole.height()}
                                           : RectI{0, ink.top, whole.width(), ink.height};
        const GrayImage cropped(whole.view().cropped(tight));
        for (const int level : {1, 3, 5}) {
            TQB_setLevel(level);
            EXPECT_THAT(scan(cropped, kCodeMaskCode93), IsRead("8VX")) << turns << " quarter turns, level " << level;
        }
    }
}

} // namespace
} // namespace skaldo::test
