#include "engine/postal/symbologies.h"

#include "engine/oned/two_widths.h"

#include <string_view>

namespace skaldo::postal {
namespace {

constexpr std::size_t kCharBars = 4;
constexpr int kTableSide = 6;

/** Row after row. A character's ascenders give its row, and its descenders its column. */
constexpr std::string_view charTable_ROYAL = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
/** By row or column. The first bar is the highest bit. */
constexpr unsigned kTwoOfFour[kTableSide] = {0b0011, 0b0101, 0b0110, 0b1001, 0b1010, 0b1100};

std::optional<int> readHalf(Bars bars, bool (*reaches)(PostalBarClass))
{
    unsigned pattern = 0;
    for (const PostalBarClass bar : bars)
        pattern = pattern << 1 | reaches(bar);
    return valueOf(pattern, kTwoOfFour);
}

} // namespace

std::optional<std::string> decode_ROYAL(Bars bars)
{
    if (!isRoyalMailSize(bars.size()) || bars.front() != PostalBarClass::Ascender ||
        bars.back() != PostalBarClass::Full)
        return std::nullopt;

    std::string text;
    // Rows and columns count from 1 in these sums, which give the check character's own.
    int rowSum = 0;
    int columnSum = 0;
    char expected = 0;
    for (std::size_t at = 1; at + kCharBars < bars.size(); at += kCharBars) {
        const auto row = readHalf(bars.subspan(at, kCharBars), ascends);
        const auto column = readHalf(bars.subspan(at, kCharBars), descends);
        if (!row || !column)
            return std::nullopt;
        expected = charTable_ROYAL[(rowSum + kTableSide - 1) % kTableSide * kTableSide +
                                   (columnSum + kTableSide - 1) % kTableSide];
        text += charTable_ROYAL[*row * kTableSide + *column];
        rowSum += *row + 1;
        columnSum += *column + 1;
    }
    if (text.back() != expected)
        return std::nullopt;
    text.pop_back();
    return text;
}

} // namespace skaldo::postal
