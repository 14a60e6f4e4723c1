#pragma once

#include "engine/upcean/layout.h"

#include <skaldo/engine.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace skaldo::upcean {

using DigitModules = std::array<int, kDigit.elements>;

/** With odd parity. Even parity has them in reverse. */
inline constexpr DigitModules kDigitModules[] = {{3, 2, 1, 1}, {2, 2, 2, 1}, {2, 1, 2, 2}, {1, 4, 1, 1}, {1, 1, 3, 2},
                                                 {1, 2, 3, 1}, {1, 1, 1, 4}, {1, 3, 1, 2}, {1, 2, 1, 3}, {3, 1, 1, 2}};

/** Each pattern with odd parity, then each with even parity. */
inline constexpr auto kAllDigitModules = [] {
    std::array<DigitModules, 2 * std::size(kDigitModules)> all{};
    for (std::size_t i = 0; i < std::size(kDigitModules); ++i) {
        const DigitModules& odd = kDigitModules[i];
        all[i] = odd;
        all[i + std::size(kDigitModules)] = {odd[3], odd[2], odd[1], odd[0]};
    }
    return all;
}();

/** The digits of a layout. */
struct Digits {
    std::string text;
    /** One bit for each digit, set for even parity. The first digit is the most significant. */
    unsigned parities = 0;

    friend bool operator==(const Digits&, const Digits&) = default;
};

struct Text {
    TQResultType type;
    std::string bytes;
};

/** Reads every digit of a layout from the modules of its elements. */
std::optional<Digits> readDigits(const Layout& layout, std::span<const int> modules);

/** Whether these can be the parities of a left half. Those of a right half are all odd. */
bool isLeftHalf(const Digits& digits, std::uint32_t subcodes);

/** EAN-13, UPC-A or EAN-8, if the subcodes admit it and its check digit is right. */
std::optional<Text> decodeHalves(const Digits& left, const Digits& right, std::uint32_t subcodes);

/** The twelve digits of the UPC-A number, or the eight of the symbol itself. */
std::optional<std::string> decodeUpcE(const Digits& digits, bool allowSystem1, bool expand);

/** Whether the parities of an add-on agree with its two or five digits. */
bool isValidAddOn(const Digits& digits);

/**
 * Whether the four widths of a digit lie nearer to its modules than to any other digit's, judged by the sums of
 * neighbouring widths in the digit's own seven modules. Those sums cancel what ink spread and blur do to an edge, which
 * widen the element on one side of it by as much as they narrow the other. Digits that differ only where the sums do
 * not, 1 and 7 or 2 and 8, are told apart by their widths alone.
 */
bool isNearestDigit(std::span<const int> widths, std::span<const int> modules);

/**
 * Whether the widths of every digit of a layout, cut at the edges of one line, lie nearer to its modules than to any
 * other digit's once they are evened as the line evens them. Blur and edges found against the mean grey nearby widen
 * narrow elements and narrow wide ones, pulling each width toward the mean of its digit by much the same share along a
 * line; its modules alone then no longer tell the digits that such evening brings close to one another. A digit that
 * another lies nearer to still stands where the sums of neighbouring widths, which noise moves less, tell the two apart
 * in its favour.
 */
bool isNearestWhenEvened(const Layout& layout, std::span<const int> widths, std::span<const int> modules);

} // namespace skaldo::upcean
