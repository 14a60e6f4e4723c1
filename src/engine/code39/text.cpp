#include "engine/code39/text.h"

#include "engine/checks/check_digit.h"
#include "engine/checks/vin.h"
#include "engine/oned/full_ascii.h"

#include <algorithm>

namespace skaldo::code39 {
namespace {

constexpr std::string_view C32_C39_MAP = "0123456789BCDFGHJKLMNPQRSTUVWXYZ";
constexpr std::size_t kCode32Characters = 6;
constexpr std::size_t kCode32Digits = 9;

/** The nine digits that six characters stand for in base 32, if the last is their check digit. */
std::optional<std::string> code32Number(std::string_view data)
{
    if (data.size() != kCode32Characters || data.find_first_not_of(C32_C39_MAP) != std::string_view::npos)
        return std::nullopt;

    std::size_t number = 0;
    for (const char character : data)
        number = number * C32_C39_MAP.size() + C32_C39_MAP.find(character);
    std::string digits = std::to_string(number);
    if (digits.size() > kCode32Digits)
        return std::nullopt;
    digits.insert(0, kCode32Digits - digits.size(), '0');

    // The check digit is the sum itself, where the usual one is its complement.
    const int complement = luhnCheckDigit(std::string_view(digits).substr(0, kCode32Digits - 1)) - '0';
    return (complement + digits.back() - '0') % 10 == 0 ? std::optional(digits) : std::nullopt;
}

bool endsInCheckCharacter(std::string_view data)
{
    return data.find_first_not_of(CHARS39) == std::string_view::npos && endsInWeightedCheck(data, CHARS39, 1);
}

} // namespace

std::optional<Text> decodeText(std::string_view data, std::uint32_t flags)
{
    Text text{kTypeCode39, std::string(data)};
    if (flags & kCode39FlagVinOnly) {
        const auto vin = findVin(text.bytes);
        return vin ? std::optional(Text{kTypeCode39, *vin}) : std::nullopt;
    }

    if (const auto number = flags & kCode39FlagCode32 ? code32Number(data) : std::nullopt)
        text = {kTypeCode32, (flags & kCode39FlagCode32Prefix ? "A" : "") + *number};
    if (flags & kCode39FlagCheckCharacter) {
        if (!endsInCheckCharacter(data))
            return std::nullopt;
        // A Code 32 number ends in a digit of its own, not in the check character.
        if (text.type == kTypeCode39)
            text.bytes.pop_back();
    }
    if (flags & kCode39FlagFullAscii)
        text.bytes = decodeExtended(text.bytes, "$%/+");
    return text.bytes.empty() ? std::nullopt : std::optional(text);
}

std::optional<std::string> findVin(std::string data)
{
    // One more for the import mark.
    if (data.size() > kVinLength + 1)
        return std::nullopt;
    const auto start = ValidateVIN(data);
    return start ? std::optional(data.substr(*start, kVinLength)) : std::nullopt;
}

} // namespace skaldo::code39
