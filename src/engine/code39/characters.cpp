/*
 * Turns the widths of nine elements, five bars and the four spaces between them, into a Code 39
 * character. isStart tests a few sums to pick the places worth reading. C39_checkChar then splits
 * a group of widths into narrow and wide and hands the pattern to characterOf, which the grey
 * level scan also calls with patterns it builds itself. The first element is the highest bit of a
 * pattern.
 */
#include "engine/code39/characters.h"

#include "engine/code39/text.h"
#include "engine/oned/two_widths.h"

namespace skaldo::code39 {
namespace {

constexpr int kQuietZone = 3; // times the first bar
constexpr Limits kWideToNarrow{1.5f, 4};
constexpr float kMaxElementSpread = 3;
constexpr float kMaxWideBarSpread = 1.5f;

/** In the order of CHARS39. */
constexpr unsigned C39_BIT_TABLE[] = {
    0b000110100, 0b100100001, 0b001100001, 0b101100000, 0b000110001, 0b100110000, 0b001110000, 0b000100101, 0b100100100,
    0b001100100, 0b100001001, 0b001001001, 0b101001000, 0b000011001, 0b100011000, 0b001011000, 0b000001101, 0b100001100,
    0b001001100, 0b000011100, 0b100000011, 0b001000011, 0b101000010, 0b000010011, 0b100010010, 0b001010010, 0b000000111,
    0b100000110, 0b001000110, 0b000010110, 0b110000001, 0b011000001, 0b111000000, 0b010010001, 0b110010000, 0b011010000,
    0b010000101, 0b110000100, 0b011000100, 0b010101000, 0b010100010, 0b010001010, 0b000101010,
};
// characterOf uses a place in this table as an index into CHARS39, so the two must stay in step.
static_assert(std::size(C39_BIT_TABLE) == CHARS39.size());
constexpr unsigned kStartStopPattern = 0b010010100;
constexpr unsigned kVinStartStopPattern = 0b010100100;

} // namespace

std::optional<char> characterOf(unsigned pattern, bool vinMode)
{
    if (pattern == kStartStopPattern || (vinMode && pattern == kVinStartStopPattern))
        return kStartStop;
    const auto value = valueOf(pattern, C39_BIT_TABLE);
    return value ? std::optional(CHARS39[*value]) : std::nullopt;
}

bool isStart(const Elements& elements, int at, bool vinMode)
{
    // Reads the element before, so at must be 1 or more.
    if (elements[at - 1] < kQuietZone * elements[at])
        return false;

    const auto e = elements.take<kCharElements>(at);
    // Compares means without dividing: wide 6 + 6 against narrow 2 + 2 + 2 gives 12 * 3 = 36,
    // which is at least 1.5 * 6 * 2 = 18.
    const auto isWide = [](int wideSum, int wideCount, int narrowSum, int narrowCount) {
        return static_cast<float>(wideSum * narrowCount) >=
               kWideToNarrow.low * static_cast<float>(narrowSum * wideCount);
    };
    // The second stop pattern has elements 1, 3 and 6 wide, so it has one wide bar only. Space 1
    // then stands in for bar 4, and the last test below leaves element 3 out of the narrow spaces.
    const int partner = vinMode && spread(e[4], e[6]) > kMaxWideBarSpread ? e[1] : e[4];
    return allHold(spread(partner, e[6]) <= kMaxWideBarSpread, isWide(partner + e[6], 2, e[0] + e[2] + e[8], 3),
                   anyHolds(isWide(e[1], 1, e[3] + e[5] + e[7], 3), allHold(vinMode, isWide(e[1], 1, e[5] + e[7], 2))));
}

std::optional<Character> C39_checkChar(const std::array<int, kCharElements>& widths, bool vinMode)
{
    // With narrow 1 and wide 3 the sum is 6 + 9 = 15, and an eighth of it, 1.875, lies between the
    // two.
    const TwoWidths split(widths, static_cast<float>(sumOf(widths)) / 8);
    if (split.wideCount != 3 || !kWideToNarrow.admit(split.wideMean, split.narrowMean))
        return std::nullopt;
    const auto letter = characterOf(split.pattern, vinMode);
    if (!letter)
        return std::nullopt;

    float deviation = 0;
    int narrowBarSum = 0;
    int narrowBars = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const float elementSpread = spread(widths[i], split.meanFor(i));
        if (elementSpread > kMaxElementSpread)
            return std::nullopt;
        deviation += elementSpread - 1;
        if (i % 2 == 0 && !split.isWide(i)) {
            narrowBarSum += widths[i];
            ++narrowBars;
        }
    }
    // With three wide elements in all, at least two of the five bars are narrow, so the divisor is
    // not zero.
    return Character{*letter, deviation, split.narrowMean,
                     static_cast<float>(narrowBarSum) / static_cast<float>(narrowBars)};
}

} // namespace skaldo::code39
