#include "engine/checks/vin.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace skaldo {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
constexpr std::string_view kValues = "012345678912345678123457923456789";
// The check character has weight 0, so it does not count towards its own sum.
constexpr std::array<int, kVinLength> kWeights{8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};

constexpr std::size_t kCheckPosition = 8;
constexpr std::size_t kYearPosition = 9;
constexpr std::size_t kSerialDigitsPosition = 14;

/** Production runs that were labelled with 0 in place of the check character. */
struct UncheckedSeries {
    std::string_view prefix;
    char year;
};
constexpr UncheckedSeries kUncheckedSeries[] = {{"ZACCJA", 'F'}, {"ZACCJB", 'F'}, {"ZFBCFX", 'G'}, {"ZFBCFY", 'G'}};

/** A first character, and the second characters with which it names no region: pairs of first and last. */
struct UnassignedRegions {
    char first;
    std::string_view secondRanges;
};
// For 'U', "AG0489" refuses A to G, 0 to 4, and 8 and 9, so "UH" passes. A first character without
// a row passes with any second one.
constexpr UnassignedRegions kUnassignedRegions[] = {
    {'A', "PZ09"},   {'B', "SZ09"}, {'C', "SZ09"}, {'D', "SZ09"}, {'E', "LZ09"}, {'F', "LZ09"}, {'G', "AZ09"},
    {'H', "AZ09"},   {'K', "SZ09"}, {'M', "SZ09"}, {'N', "SZ09"}, {'P', "SZ09"}, {'T', "0029"}, {'U', "AG0489"},
    {'Z', "SW0069"}, {'6', "XZ09"}, {'7', "FZ09"}, {'8', "0039"}, {'9', "00"},
};

std::optional<std::size_t> findStart(std::span<const char> text)
{
    if (text.size() < kVinLength)
        return std::nullopt;

    std::size_t start = text.size() > kVinLength && text.front() == 'I' ? 1 : 0;
    if (text.size() - start >= kVinLength + 2)
        start += 2;
    if (text.size() - start > kVinLength + 1)
        return std::nullopt;
    return start;
}

// Each character must be in the alphabet, or the lookup of its value would run out of range. A sum
// of 21 leaves 10 modulo 11, which is written X.
bool hasRightCheckCharacter(std::string_view vin)
{
    int sum = 0;
    for (std::size_t i = 0; i < kVinLength; ++i)
        sum += (kValues[kAlphabet.find(vin[i])] - '0') * kWeights[i];

    constexpr std::string_view kCheckCharacters = "0123456789X";
    if (vin[kCheckPosition] == kCheckCharacters[sum % kCheckCharacters.size()])
        return true;
    return vin[kCheckPosition] == '0' && std::ranges::any_of(kUncheckedSeries, [&](const UncheckedSeries& series) {
               return vin.starts_with(series.prefix) && vin[kYearPosition] == series.year;
           });
}

bool hasAssignedRegion(std::string_view vin)
{
    const auto* row = std::ranges::find(kUnassignedRegions, vin[0], &UnassignedRegions::first);
    if (row == std::end(kUnassignedRegions))
        return true;
    for (std::size_t i = 0; i < row->secondRanges.size(); i += 2) {
        if (vin[1] >= row->secondRanges[i] && vin[1] <= row->secondRanges[i + 1])
            return false;
    }
    return true;
}

bool isValid(std::string_view vin)
{
    constexpr auto kNone = std::string_view::npos;
    constexpr std::string_view kUnusedYears = "0UZ";
    // The alphabet test must stay first, because the check sum relies on it.
    return vin.find_first_not_of(kAlphabet) == kNone && hasRightCheckCharacter(vin) &&
           vin.find_first_not_of("0123456789", kSerialDigitsPosition) == kNone &&
           kUnusedYears.find(vin[kYearPosition]) == kNone && hasAssignedRegion(vin);
}

} // namespace

std::optional<std::size_t> ValidateVIN(std::span<char> text)
{
    const auto start = findStart(text);
    if (!start)
        return std::nullopt;

    const auto vin = text.subspan(*start, kVinLength);
    std::ranges::replace(vin, 'O', '0');
    return isValid({vin.data(), vin.size()}) ? start : std::nullopt;
}

} // namespace skaldo
