/*
 * Turns the bar classes of a POSTNET or PLANET symbol into its digits. Both entry points check the
 * bar count first and then share one decoder, telling it whether tall or short bars are the marked
 * ones.
 */
#include "engine/postal/symbologies.h"

#include "engine/oned/two_widths.h"

namespace skaldo::postal {
namespace {

constexpr std::size_t kDigitBars = 5;

/** By digit. The first bar is the highest bit. */
constexpr unsigned charTable_POSTNET[] = {0b11000, 0b00011, 0b00101, 0b00110, 0b01001,
                                          0b01010, 0b01100, 0b10001, 0b10010, 0b10100};

/** Two of a digit's five bars are of the marked class. */
std::optional<std::string> decodeTwoOfFive(Bars bars, PostalBarClass marked)
{
    // The callers' size checks guarantee a span that is not empty and holds at least one digit,
    // which front() and the later pop_back() need.
    if (bars.front() != PostalBarClass::Tall || bars.back() != PostalBarClass::Tall ||
        std::ranges::any_of(bars, descends))
        return std::nullopt;

    std::string digits;
    int sum = 0;
    for (std::size_t at = 1; at + kDigitBars < bars.size(); at += kDigitBars) {
        unsigned pattern = 0;
        for (const PostalBarClass bar : bars.subspan(at, kDigitBars))
            pattern = pattern << 1 | (bar == marked);
        const auto digit = valueOf(pattern, charTable_POSTNET);
        if (!digit)
            return std::nullopt;
        digits += static_cast<char>('0' + *digit);
        sum += *digit;
    }
    // The sum includes the check digit: 1, 2 and 3 followed by a check digit of 4 give 10 and
    // pass.
    if (sum % 10 != 0)
        return std::nullopt;
    digits.pop_back();
    return digits;
}

} // namespace

std::optional<std::string> decode_POSTNET(Bars bars)
{
    return isPostnetSize(bars.size()) ? decodeTwoOfFive(bars, PostalBarClass::Tall) : std::nullopt;
}

std::optional<std::string> decode_PLANET(Bars bars)
{
    return isPlanetSize(bars.size()) ? decodeTwoOfFive(bars, PostalBarClass::Short) : std::nullopt;
}

} // namespace skaldo::postal
