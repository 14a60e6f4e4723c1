/*
 * Recognises start patterns, stop patterns and codewords in a line's element widths. All
 * comparisons use edge sums, the widths of two neighbouring elements together, which hardly change
 * when ink spreads, since a bar gains what the space loses. The guard checks share scoreAs, while
 * measured and exact codewords both end in lookUp, which searches a sorted table. A score starts
 * at 1 and grows with the misfit, so lower is better.
 */
#include "engine/pdf417/patterns.h"

#include "engine/oned/widths.h"
#include "engine/pdf417/symbol_characters.h"

#include <algorithm>
#include <vector>

namespace skaldo::pdf417 {
namespace {

constexpr std::array kStartPattern{8, 1, 1, 1, 1, 1, 1, 3};
// These seven elements have 15 modules. The space after them adds the two that make up the 17 of a
// full pattern.
constexpr std::array kStopPatternHead{7, 1, 1, 3, 1, 1, 1};

// With sums from 2 to 9 each has eight possible values, so six of them make a key below 262144.
constexpr int kMinEdgeSum = 2;
constexpr int kMaxEdgeSum = 9;
/** The seventh edge sum follows from these, because a codeword has 17 modules. */
constexpr int kKeySums = 6;
constexpr float kWrongLastSumPenalty = 1.5f;

using EdgeSums = std::array<int, kCodewordElements - 1>;

EdgeSums edgeSumsOf(const std::array<int, kCodewordElements>& modules)
{
    EdgeSums sums{};
    for (std::size_t k = 0; k < sums.size(); ++k)
        sums[k] = modules[k] + modules[k + 1];
    return sums;
}

// Reads the first six sums as digits in base 8, so 3, 2, 2, 2, 2, 2 gives 32768. The range check
// keeps different sums from sharing a key.
std::optional<int> keyOf(const EdgeSums& sums)
{
    int key = 0;
    for (int k = 0; k < kKeySums; ++k) {
        if (sums[k] < kMinEdgeSum || sums[k] > kMaxEdgeSum)
            return std::nullopt;
        key = key * (kMaxEdgeSum - kMinEdgeSum + 1) + sums[k] - kMinEdgeSum;
    }
    return key;
}

struct TableEntry {
    std::int32_t key;
    std::int16_t value;
    std::int16_t cluster;
};

std::vector<TableEntry> makeSymbolTable()
{
    std::vector<TableEntry> table;
    for (std::int16_t value = 0; value < kCodewordValues; ++value) {
        for (std::int16_t cluster = 0; cluster < kClusterCount; ++cluster) {
            const auto modules = widthsOf<kCodewordElements>(kSymbolCharacters[value][cluster]);
            // The key is used unchecked, so every symbol character must have its first six sums
            // within the limits.
            table.push_back({*keyOf(edgeSumsOf(modules)), value, cluster});
        }
    }
    // lookUp's binary search relies on this order.
    std::ranges::sort(table, {}, &TableEntry::key);
    return table;
}

std::optional<Codeword> lookUp(const EdgeSums& sums)
{
    // Built once, on the first call.
    static const std::vector<TableEntry> PDF_SYMBOL_TABLE = makeSymbolTable();

    // Only every third of the nine possible clusters is in use.
    if ((sums[0] - sums[1] + sums[4] - sums[5]) % kClusterCount != 0)
        return std::nullopt;
    const auto key = keyOf(sums);
    if (!key)
        return std::nullopt;
    const auto entry = std::ranges::lower_bound(PDF_SYMBOL_TABLE, *key, {}, &TableEntry::key);
    if (entry == PDF_SYMBOL_TABLE.end() || entry->key != *key)
        return std::nullopt;
    return Codeword{entry->value, entry->cluster};
}

/** The score of the elements as the pattern. The sum with the wide first bar has a tolerance of its own. */
template <std::size_t N>
std::optional<float> scoreAs(const std::array<int, N>& pattern, const Elements& elements, int index,
                             float firstTolerance, float tolerance)
{
    // Comes first because the widths may be taken only if enough elements follow.
    if (!canBeginPattern(elements, index, N) || !opensWithWideBar(elements, index))
        return std::nullopt;

    const auto widths = elements.take<N>(index);
    const float module = moduleOf(widths, pattern);
    float score = 1;
    for (std::size_t k = 0; k + 1 < N; ++k) {
        const float sum = static_cast<float>(widths[k] + widths[k + 1]) / module;
        if (std::abs(sum - static_cast<float>(pattern[k] + pattern[k + 1])) > (k == 0 ? firstTolerance : tolerance))
            return std::nullopt;
        // Measures the distance to the nearest whole number, not to the pattern: 2.3 modules add
        // 0.3 of the penalty.
        score += kRoundingPenalty * std::abs(static_cast<float>(roundF(sum)) - sum);
    }
    return score;
}

} // namespace

std::optional<GuardPattern> PDF_checkStart(const Elements& elements, int index, float tolerance)
{
    // The first sum spans nine modules, against two or four for the others, and is allowed twice
    // the error.
    const auto score = scoreAs(kStartPattern, elements, index, 2 * tolerance, tolerance);
    if (!score)
        return std::nullopt;
    return GuardPattern{{elements.edge(index), elements.edge(index + kCodewordElements)},
                        *score,
                        elements.sum(index, kCodewordElements)};
}

std::optional<GuardPattern> PDF_checkStop(const Elements& elements, int index, float tolerance)
{
    constexpr int kCount = kStopPatternHead.size();

    const auto score = scoreAs(kStopPatternHead, elements, index, tolerance, tolerance);
    if (!score)
        return std::nullopt;
    // The space that follows is as wide as the last two elements together.
    const TQPointF end = elements.edge(index + kCount);
    // Extends the extent by that space and scales the width by 17/15, so both compare with those
    // of a start pattern.
    return GuardPattern{{elements.edge(index), end + (end - elements.edge(index + kCount - 2))},
                        *score,
                        elements.sum(index, kCount) * kCodewordModules / sumOf(kStopPatternHead)};
}

std::optional<Codeword> PDF_getSymbol(const Elements& elements, int index)
{
    if (!canBeginPattern(elements, index, kCodewordElements))
        return std::nullopt;

    const auto widths = elements.take<kCodewordElements>(index);
    const int width = sumOf(widths);
    // Scales the eight elements to 17 modules in all. At a width of 51 units, a pair of 10 units
    // is 3.33 modules, which rounds to 3 and adds 0.33 of the penalty.
    const float modulesPerUnit = kCodewordModules / static_cast<float>(width);
    EdgeSums sums{};
    float score = 1;
    for (std::size_t k = 0; k < sums.size(); ++k) {
        const float sum = static_cast<float>(widths[k] + widths[k + 1]) * modulesPerUnit;
        sums[k] = roundF(sum);
        score += kRoundingPenalty * std::abs(static_cast<float>(sums[k]) - sum);
    }

    // The key leaves out the seventh sum, so its lower limit is checked here.
    auto codeword = sums.back() >= kMinEdgeSum ? lookUp(sums) : std::nullopt;
    if (codeword) {
        // These four sums cover each element once. As the first six were matched, a wrong total
        // means that the last was misjudged; the codeword is kept with a worse score.
        const bool addsUp = sums[0] + sums[2] + sums[4] + sums[6] == kCodewordModules;
        codeword->score = addsUp ? score : score * kWrongLastSumPenalty;
        codeword->width = width;
    }
    return codeword;
}

// For widths already in whole modules; unlike PDF_getSymbol, it sets neither score nor width.
std::optional<Codeword> codewordOf(const std::array<int, kCodewordElements>& modules)
{
    return lookUp(edgeSumsOf(modules));
}

} // namespace skaldo::pdf417
