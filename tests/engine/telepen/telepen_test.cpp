#include "support/engine/bars.h"
#include "support/engine/scan.h"

namespace skaldo::test {
namespace {

std::optional<TQResult> read(std::string_view data, int symbology = BARCODE_TELEPEN)
{
    return scan(render(symbology, data, {.moduleSize = 2}), kCodeMaskTelepen);
}

constexpr std::size_t kStartElements = 12;
constexpr std::size_t kStopElements = 11;

std::optional<TQResult> readInFrame(const std::string& start, std::string_view data, const std::string& stop)
{
    const std::string bars = encodeBars(BARCODE_TELEPEN, data);
    return scan(drawBars(start + bars.substr(kStartElements, bars.size() - kStartElements - kStopElements) + stop));
}

TEST(Telepen, ReadsAllOfAsciiAndACheckValueOfZero)
{
    for (int first = 0; first < 128; first += 16) {
        std::string ascii;
        for (int byte = first; byte < first + 16; ++byte)
            ascii += static_cast<char>(byte);
        std::string withoutDle = ascii;
        std::erase(withoutDle, '\x10');
        EXPECT_THAT(read(ascii), IsRead(withoutDle, kTypeTelepen));
    }
    EXPECT_THAT(read("ABC8"), IsRead("ABC8"));
}

TEST(Telepen, ReadsDigitPairsOnRequest)
{
    TQB_setFlags(kCodeMaskTelepen, kTelepenFlagNumeric);
    for (const char* digits : {"00123499", "12345X"})
        EXPECT_THAT(read(digits, BARCODE_TELEPEN_NUM), IsRead(digits));
}

TEST(Telepen, OtherStartsAndStopsChooseTheMode)
{
    // In numeric mode, the values of A and B stand for 38 and 39.
    EXPECT_THAT(readInFrame("111111113113",
                            "AB\x10"
                            "AB",
                            "31131111111"),
                IsRead("3839AB"));
    EXPECT_THAT(readInFrame("111111311113",
                            "AB\x10"
                            "AB",
                            "31111311111"),
                IsRead("AB3839"));
    EXPECT_THAT(readInFrame("111111311113", "ABAB", "31131111111"), IsNotRead());
}

TEST(Telepen, RefusesAWrongCheckValue)
{
    const std::string bars = encodeBars(BARCODE_TELEPEN, "AB");
    const auto with = [&](const char* character) {
        return scan(drawBars(std::string(bars).insert(kStartElements, character)));
    };
    EXPECT_THAT(with("31313131"), IsRead(std::string("\0AB", 3))); // 0 adds nothing to the sum
    EXPECT_THAT(with("31111111111111"), IsNotRead());              // 0x7C does
}

TEST(Telepen, RefusesWideElementsOfDifferentWidths)
{
    // Widths that a line cut from a row of another symbol: a frame of Telepen, and between them wide bars of 4 and 8
    // modules of its own, which parity and the check take for the data of one character.
    const std::string cut = "112112235136411142431111122712111481241223211";
    EXPECT_THAT(scan(drawBars(cut)), IsNotRead());
    // Ink spread widens the wide bars of a symbol alike, and it is read.
    std::string spread = encodeBars(BARCODE_TELEPEN, "\x04");
    for (std::size_t bar = 0; bar < spread.size(); bar += 2)
        spread[bar] = spread[bar] == '3' ? '4' : '2';
    EXPECT_THAT(scan(drawBars(spread)), IsRead("\x04"));
}

TEST(Telepen, RefusesSliversThatSpecksCutFromWideElements)
{
    // A light speck in a wide bar and a dark one in a wide space, a pixel wide and two high, which the first lines run
    // through and cut into three narrow elements each. The modules stay where they were, so parity holds, and the two
    // values they change move by as much either way, so the check holds too. Lines a module or two beside them miss the
    // specks.
    const std::string data = "U${0RV";
    const std::string bars = encodeBars(BARCODE_TELEPEN, data);
    constexpr std::size_t kBar = 28;
    constexpr std::size_t kSpace = 67;
    ASSERT_EQ(bars[kBar], '3');
    ASSERT_EQ(bars[kSpace], '3');

    constexpr int kModule = 3;
    GrayImage picture = drawBars(bars, {.height = 8, .moduleSize = kModule});
    const RectI ink = inkBounds(picture);
    const int top = ink.top + 2 * kModule;
    for (const std::size_t element : {kBar, kSpace}) {
        int modules = 0;
        for (std::size_t k = 0; k < element; ++k)
            modules += bars[k] - '0';
        const int middle = ink.left + kModule * modules + kModule * 3 / 2;
        for (int y = top; y < top + 2; ++y)
            picture(middle, y) = element % 2 == 0 ? kWhite : kBlack;
    }
    for (const int level : {1, 3, 5}) {
        TQB_setLevel(level);
        EXPECT_THAT(scan(picture, kCodeMaskTelepen), IsRead(data)) << "level " << level;
    }
}

TEST(Telepen, NoiseGivesNoShortReadAtTheHighestEffort)
{
    // There lines are cut in so many ways that pieces of noise pass the parity and the check of a short symbol.
    TQB_setLevel(5);
    EXPECT_THAT(scan(uniformNoise(800, 2), kCodeMaskTelepen), IsNotRead());
    EXPECT_THAT(read("2"), IsRead("2"));
}

} // namespace
} // namespace skaldo::test
