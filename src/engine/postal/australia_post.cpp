#include "engine/postal/symbologies.h"

#include "engine/rs/reed_solomon.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace skaldo::postal {
namespace {

/** Each of the start and the stop is an ascender and a tracker. */
constexpr std::size_t kFrameBars = 2;
constexpr std::size_t kDigitBars = 2;
constexpr std::size_t kCharBars = 3;
constexpr int kParitySymbols = 4;
/** The format control code and the sorting code. */
constexpr std::size_t kHeaderDigits = 10;
constexpr std::size_t kHeaderBars = kHeaderDigits * kDigitBars;

/** The symbology's own number for each PostalBarClass. */
constexpr int kBarValues[] = {3, 1, 2, 0};

// Both by the number that the bar values form in base 4.
constexpr std::string_view digitsTable_AUSTRALIAN = "012-345-678-9---";
constexpr std::string_view charsTable_AUSTRALIAN = "ABC DEF#GHIabcdeJKLfMNOgPQRhijklSTUmVWXnYZ0opqrs123t456u789vwxyz";
constexpr char kNoDigit = '-';

struct Format {
    std::string_view controlCode;
    std::size_t customerBars;
};

constexpr Format kFormats[] = {{"11", 0}, {"45", 0}, {"59", 16}, {"62", 31}};

int numberOf(Bars bars)
{
    int number = 0;
    for (const PostalBarClass bar : bars)
        number = 4 * number + kBarValues[static_cast<std::size_t>(bar)];
    return number;
}

bool isFiller(Bars bars)
{
    return std::ranges::all_of(bars, [](PostalBarClass bar) { return bar == PostalBarClass::Tracker; });
}

bool isFrame(Bars bars)
{
    return bars[0] == PostalBarClass::Ascender && bars[1] == PostalBarClass::Tracker;
}

std::vector<int> AUSTRALIAN_decodeNumbers(Bars bars)
{
    std::vector<int> symbols;
    for (; bars.size() >= kCharBars; bars = bars.subspan(kCharBars))
        symbols.push_back(numberOf(bars.first(kCharBars)));
    return symbols;
}

/** Takes the bars between the start and the stop. */
bool hasValidParity(Bars bars)
{
    std::vector<int> symbols = AUSTRALIAN_decodeNumbers(bars);
    // In the shortest symbol one filler bar completes the data, and may be of any class.
    if (bars.size() == kHeaderBars + 1 + kParitySymbols * kCharBars)
        symbols[kHeaderBars / kCharBars] |= kBarValues[static_cast<std::size_t>(PostalBarClass::Tracker)];
    return correctErrors({kGF64, kParitySymbols}, symbols, [](const Damage&, int) { return false; }).has_value();
}

/** Digits, if any, and after them nothing but filler. */
std::optional<std::string> AUSTRALIAN_decodeDigits(Bars bars)
{
    std::string digits;
    for (; bars.size() >= kDigitBars; bars = bars.subspan(kDigitBars)) {
        const char digit = digitsTable_AUSTRALIAN[numberOf(bars.first(kDigitBars))];
        if (digit == kNoDigit)
            break;
        digits += digit;
    }
    return isFiller(bars) ? std::optional(digits) : std::nullopt;
}

std::optional<std::string> AUSTRALIAN_decodeChars(Bars bars)
{
    if (!isFiller(bars.last(bars.size() % kCharBars)))
        return std::nullopt;
    std::string text;
    for (const int symbol : AUSTRALIAN_decodeNumbers(bars))
        text += charsTable_AUSTRALIAN[symbol];
    return text;
}

std::string AUSTRALIAN_decodeCustom(Bars bars)
{
    std::string values;
    for (std::size_t i = 0; i < bars.size(); ++i)
        values += static_cast<char>('0' + numberOf(bars.subspan(i, 1)));
    return values;
}

/** The symbol does not tell how the field is encoded, so the first form that fits is taken. */
std::string decodeCustomerField(Bars bars)
{
    if (auto digits = AUSTRALIAN_decodeDigits(bars))
        return *digits;
    if (auto text = AUSTRALIAN_decodeChars(bars))
        return *text;
    return AUSTRALIAN_decodeCustom(bars);
}

} // namespace

std::optional<std::string> decode_AUSTRALIAN(Bars bars)
{
    if (!isAustraliaPostSize(bars.size()) || !isFrame(bars.first(kFrameBars)) || !isFrame(bars.last(kFrameBars)))
        return std::nullopt;
    const Bars block = bars.subspan(kFrameBars, bars.size() - 2 * kFrameBars);
    if (!hasValidParity(block))
        return std::nullopt;

    const auto header = AUSTRALIAN_decodeDigits(block.first(kHeaderBars));
    if (!header || header->size() != kHeaderDigits)
        return std::nullopt;

    const Bars field = block.first(block.size() - kParitySymbols * kCharBars).subspan(kHeaderBars);
    for (const Format& format : kFormats) {
        if (header->starts_with(format.controlCode) && format.customerBars <= field.size())
            return *header + decodeCustomerField(field.first(format.customerBars));
    }
    return std::nullopt;
}

} // namespace skaldo::postal
