/*
 * Rewrites dates and heights by fixed position and pattern, without checking that a month or day
 * exists. Dashes are removed in a step of their own, which must come before the date conversion
 * because that accepts only an unbroken run of digits.
 */
#include "parsers/aamva/conversions.h"

#include "parsers/text/strings.h"

#include <fmt/format.h>

#include <cmath>

namespace skaldo::aamva {
namespace {

constexpr std::size_t kYearLength = 4;
constexpr int kInchesPerFoot = 12;
constexpr float kCentimetresPerInch = 2.54f;
constexpr int kMinFeet = 4;
constexpr int kMaxFeet = 7;
constexpr long kMinInches = 10;

bool beginsWithCentury(std::string_view text)
{
    return text.starts_with("19") || text.starts_with("20");
}

std::string threeDigits(long inches)
{
    return fmt::format("{:03}", inches);
}

} // namespace

std::optional<std::string> cleanDashes_in_dateFormat(std::string_view text)
{
    constexpr std::string_view kPattern = "00-00-0000";
    if (text.size() < kPattern.size())
        return std::nullopt;

    std::string digits;
    for (std::size_t i = 0; i < kPattern.size(); ++i) {
        // Any digit stands for '0' and other characters for themselves, so digits and dashes must
        // sit exactly where the pattern has them. Text after the tenth character is ignored.
        if (kPattern[i] != (isDigit(text[i]) ? '0' : text[i]))
            return std::nullopt;
        if (isDigit(text[i]))
            digits += text[i];
    }
    return digits;
}

std::string convertDateFormat(std::string_view text)
{
    if (!hasRun(text, 0, kDateLength, isDigit))
        return {};

    const std::string_view date = text.substr(0, kDateLength);
    const std::string_view secondHalf = date.substr(kYearLength);
    // No month is 19 or 20, so a leading century means the year comes first: "19700115" becomes
    // "01151970". With a century in neither half the result is empty.
    if (beginsWithCentury(date))
        return fmt::format("{}{}", secondHalf, date.substr(0, kYearLength));
    return beginsWithCentury(secondHalf) ? std::string(date) : std::string();
}

std::string inchesOfFeetAndInches(std::string_view height)
{
    const auto feet = numberAt(height, 0, 1);
    if (!feet || *feet < kMinFeet || *feet > kMaxFeet || height.size() < 2)
        return {};

    const std::size_t start = height[1] == '-' || height[1] == '\'' ? 2 : 1;
    // Two digits are tried before one, so "5'11" gives 71 and "5'9" gives 69. Missing inches, or
    // 12 and more, count as zero: "512" gives "060".
    const int inches = numberAt(height, start, 2).value_or(numberAt(height, start, 1).value_or(0));
    return threeDigits(*feet * kInchesPerFoot + (inches < kInchesPerFoot ? inches : 0));
}

std::string inchesOfMeasure(std::string_view height)
{
    constexpr std::size_t kDigits = 3;
    const auto number = numberAt(height, 0, kDigits);
    if (!number)
        return {};

    // Three digits were read, so the text is long enough for this substr. The unit must be all
    // that remains, so trailing blanks have to be trimmed beforehand.
    const std::string_view unit = height.substr(kDigits);
    if (unit == " in" || unit == " IN")
        return threeDigits(*number);
    if (unit != " cm" && unit != " CM")
        return {};
    const long inches = std::lround(static_cast<float>(*number) / kCentimetresPerInch);
    // "175 cm" is 68.9 inches and gives "069"; "024 cm" rounds to 9 and gives nothing. Heights
    // already in inches have no such minimum.
    return inches >= kMinInches ? threeDigits(inches) : std::string();
}

} // namespace skaldo::aamva
