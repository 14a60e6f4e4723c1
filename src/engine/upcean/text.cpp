#include "engine/upcean/text.h"

#include "engine/checks/check_digit.h"
#include "engine/oned/two_widths.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace skaldo::upcean {
namespace {

/** By the leading digit of EAN-13, which has no bars of its own. */
constexpr unsigned kLeftParities[] = {0b000000, 0b001011, 0b001101, 0b001110, 0b010011,
                                      0b011001, 0b011100, 0b010101, 0b010110, 0b011010};
/** By the check digit, in number system 0. System 1 has the opposite parities. */
constexpr unsigned kUpcEParities[] = {0b111000, 0b110100, 0b110010, 0b110001, 0b101100,
                                      0b100110, 0b100011, 0b101010, 0b101001, 0b100101};
constexpr unsigned kAllEven = 0b111111;
/** By the check sum. */
constexpr unsigned kAddOn5Parities[] = {0b11000, 0b10100, 0b10010, 0b10001, 0b01100,
                                        0b00110, 0b00011, 0b01010, 0b01001, 0b00101};

constexpr std::size_t kEan8HalfDigits = 4;

char toDigit(std::ptrdiff_t value)
{
    return static_cast<char>('0' + value);
}

bool decodeChr(std::span<const int> modules, Digits& digits)
{
    for (const DigitModules& pattern : kDigitModules) {
        const bool even = std::equal(pattern.rbegin(), pattern.rend(), modules.begin());
        if (even || std::ranges::equal(pattern, modules)) {
            digits.text += toDigit(&pattern - kDigitModules);
            digits.parities = digits.parities << 1 | even;
            return true;
        }
    }
    return false;
}

/** The ten digits between number system and check digit. The sixth digit tells where zeros were left out. */
std::string expandUpcE(const std::string& digits)
{
    const char last = digits.back();
    if (last <= '2')
        return digits.substr(0, 2) + last + "0000" + digits.substr(2, 3);
    if (last == '3')
        return digits.substr(0, 3) + "00000" + digits.substr(3, 2);
    if (last == '4')
        return digits.substr(0, 4) + "00000" + digits[4];
    return digits.substr(0, 5) + "0000" + last;
}

using EdgeSums = std::array<float, kDigit.elements - 1>;

template <typename Widths>
EdgeSums edgeSumsOf(const Widths& widths, float scale)
{
    EdgeSums sums{};
    for (std::size_t i = 0; i < sums.size(); ++i)
        sums[i] = static_cast<float>(widths[i] + widths[i + 1]) * scale;
    return sums;
}

/** In modules: the mean width of a digit's four elements. */
constexpr float kMeanElement = static_cast<float>(kDigit.modules) / static_cast<float>(kDigit.elements);
/**
 * The share of each width's distance from the mean that evening leaves: the most blurred lines that still read leave
 * about half, and edges at their true places leave all, or a little more where noise moves them.
 */
constexpr float kMinEvenedShare = 0.3f;
constexpr float kMaxEvenedShare = 1.2f;

using DigitWidths = std::array<float, kDigit.elements>;

/** The widths of a digit scaled to its seven modules. */
DigitWidths inModules(std::span<const int> widths)
{
    const float scale =
        static_cast<float>(kDigit.modules) / static_cast<float>(std::accumulate(widths.begin(), widths.end(), 0));
    DigitWidths scaled{};
    std::ranges::transform(widths, scaled.begin(), [&](int width) { return static_cast<float>(width) * scale; });
    return scaled;
}

/** In modules: how far widths lie from a pattern evened to this share, at the worst. */
float distanceWhenEvened(const DigitWidths& widths, const DigitModules& pattern, float share)
{
    float distance = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const float evened = kMeanElement + share * (static_cast<float>(pattern[i]) - kMeanElement);
        distance = std::max(distance, std::abs(widths[i] - evened));
    }
    return distance;
}

/** In modules: how far the sums of the widths lie from those of a pattern, at the worst. */
float distanceOf(const EdgeSums& measured, const EdgeSums& pattern)
{
    float distance = 0;
    for (std::size_t i = 0; i < measured.size(); ++i)
        distance = std::max(distance, std::abs(measured[i] - pattern[i]));
    return distance;
}

} // namespace

std::optional<Digits> readDigits(const Layout& layout, std::span<const int> modules)
{
    Digits digits;
    for (const Kind kind : layout.kinds) {
        if (kind == kDigit && !decodeChr(modules.first(kDigit.elements), digits))
            return std::nullopt;
        modules = modules.subspan(kind.elements);
    }
    return digits;
}

bool isLeftHalf(const Digits& digits, std::uint32_t subcodes)
{
    return digits.parities == 0 || (digits.text.size() != kEan8HalfDigits && (subcodes & kSubcodeEan13) &&
                                    valueOf(digits.parities, kLeftParities));
}

std::optional<Text> decodeHalves(const Digits& left, const Digits& right, std::uint32_t subcodes)
{
    if (!isLeftHalf(left, subcodes) || right.parities != 0)
        return std::nullopt;

    Text text{kTypeEan13, left.text + right.text};
    std::uint32_t subcode = kSubcodeEan13;
    if (left.text.size() == kEan8HalfDigits) {
        text.type = kTypeEan8;
        subcode = kSubcodeEan8;
    } else if (left.parities == 0) {
        text.type = kTypeUpcA;
        subcode = kSubcodeUpcA;
    } else {
        text.bytes.insert(0, 1, toDigit(*valueOf(left.parities, kLeftParities)));
    }
    return (subcodes & subcode) && endsInGs1CheckDigit(text.bytes) ? std::optional(text) : std::nullopt;
}

std::optional<std::string> decodeUpcE(const Digits& digits, bool allowSystem1, bool expand)
{
    char system = '0';
    auto check = valueOf(digits.parities, kUpcEParities);
    if (!check && allowSystem1) {
        system = '1';
        check = valueOf(digits.parities ^ kAllEven, kUpcEParities);
    }
    if (!check)
        return std::nullopt;

    const std::string number = system + expandUpcE(digits.text) + toDigit(*check);
    if (!endsInGs1CheckDigit(number))
        return std::nullopt;
    return expand ? number : system + digits.text + number.back();
}

bool isValidAddOn(const Digits& digits)
{
    const auto d = [&](std::size_t i) { return static_cast<unsigned>(digits.text[i] - '0'); };
    if (digits.text.size() == 2)
        return digits.parities == (10 * d(0) + d(1)) % 4;
    return digits.parities == kAddOn5Parities[(3 * (d(0) + d(2) + d(4)) + 9 * (d(1) + d(3))) % 10];
}

bool isNearestDigit(std::span<const int> widths, std::span<const int> modules)
{
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    if (total <= 0)
        return false;
    const EdgeSums measured = edgeSumsOf(widths, static_cast<float>(kDigit.modules) / static_cast<float>(total));
    const EdgeSums own = edgeSumsOf(modules, 1);
    const float distance = distanceOf(measured, own);
    const auto isNearer = [&](const auto& pattern) {
        const EdgeSums sums = edgeSumsOf(pattern, 1);
        return sums != own && distanceOf(measured, sums) <= distance;
    };
    return std::ranges::none_of(kDigitModules, [&](const DigitModules& odd) {
        const DigitModules even{odd[3], odd[2], odd[1], odd[0]};
        return isNearer(odd) || isNearer(even);
    });
}

bool isNearestWhenEvened(const Layout& layout, std::span<const int> widths, std::span<const int> modules)
{
    std::array<DigitWidths, kMaxKinds> digitWidths{};
    std::array<DigitModules, kMaxKinds> digitModules{};
    std::size_t digits = 0;
    int at = 0;
    for (const Kind kind : layout.kinds) {
        if (kind == kDigit) {
            digitWidths[digits] = inModules(widths.subspan(at, kDigit.elements));
            std::ranges::copy(modules.subspan(at, kDigit.elements), digitModules[digits].begin());
            ++digits;
        }
        at += kind.elements;
    }

    // The share that evens the digits' own patterns nearest to their widths, by least squares over all of them.
    float along = 0;
    float spread = 0;
    for (std::size_t d = 0; d < digits; ++d) {
        for (std::size_t i = 0; i < kDigit.elements; ++i) {
            const float fromMean = static_cast<float>(digitModules[d][i]) - kMeanElement;
            along += (digitWidths[d][i] - kMeanElement) * fromMean;
            spread += fromMean * fromMean;
        }
    }
    if (spread <= 0)
        return false;
    const float share = std::clamp(along / spread, kMinEvenedShare, kMaxEvenedShare);

    for (std::size_t d = 0; d < digits; ++d) {
        const float own = distanceWhenEvened(digitWidths[d], digitModules[d], share);
        const EdgeSums measured = edgeSumsOf(digitWidths[d], 1);
        const EdgeSums ownSums = edgeSumsOf(digitModules[d], 1);
        const auto isNearer = [&](const DigitModules& pattern) {
            if (pattern == digitModules[d] || distanceWhenEvened(digitWidths[d], pattern, share) >= own)
                return false;
            const EdgeSums sums = edgeSumsOf(pattern, 1);
            return sums == ownSums || distanceOf(measured, sums) <= distanceOf(measured, ownSums);
        };
        if (std::ranges::any_of(kAllDigitModules, isNearer))
            return false;
    }
    return true;
}

} // namespace skaldo::upcean
