#include "camera/aimer/link_tables.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace skaldo::kr7 {
namespace {

/** All patterns of widths 1 to 4 that fill a symbol, in ascending order. */
constexpr std::array<SymbolWidths, kSymbolCount> makeSymbols()
{
    // Its edge sums are those of 1, 2, 1, 2, 1, 2.
    constexpr SymbolWidths kAmbiguous{2, 1, 2, 1, 2, 1};

    std::array<SymbolWidths, kSymbolCount> symbols{};
    std::size_t count = 0;
    for (int pattern = 0; pattern < 1 << (2 * kSymbolElements); ++pattern) {
        SymbolWidths widths{};
        for (int k = 0; k < kSymbolElements; ++k)
            widths[k] = 1 + (pattern >> (2 * (kSymbolElements - 1 - k)) & 3);
        if (std::accumulate(widths.begin(), widths.end(), 0) == kSymbolUnits && widths != kAmbiguous)
            symbols[count++] = widths;
    }
    return symbols;
}

constexpr EdgeSums edgeSumsOf(const SymbolWidths& widths)
{
    EdgeSums sums{};
    for (std::size_t k = 0; k < sums.size(); ++k)
        sums[k] = widths[k] + widths[k + 1];
    return sums;
}

} // namespace

constexpr std::array<SymbolWidths, kSymbolCount> cTable = makeSymbols();

constexpr std::array<EdgeSums, kSymbolCount> cPackedTable = [] {
    std::array<EdgeSums, kSymbolCount> table{};
    std::ranges::transform(cTable, table.begin(), edgeSumsOf);
    return table;
}();

int GetBestIndexLookup(int value, std::span<const int> table)
{
    constexpr int kMaxDistance = 100;

    const auto distance = [value](int entry) { return std::abs(entry - value); };
    const auto best = std::ranges::min_element(table, {}, distance);
    return best != table.end() && distance(*best) <= kMaxDistance ? static_cast<int>(best - table.begin()) : kNoIndex;
}

} // namespace skaldo::kr7
