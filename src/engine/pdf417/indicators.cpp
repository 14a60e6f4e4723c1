/*
 * Decodes the codeword beside a start or stop pattern and pools many such readings into the size
 * of a symbol. Dividing its value by 30 leads to the row, and the remainder tells one of three
 * subjects, picked by cluster and side. Votes for each subject are summed apart, so dimensions
 * come out only after all three have been read, and a single indicator can then be tested against
 * them.
 */
#include "engine/pdf417/indicators.h"

#include "engine/oned/widths.h"
#include "engine/pdf417/symbol_characters.h"

#include <algorithm>
#include <span>

namespace skaldo::pdf417 {
namespace {

constexpr Limits kPatternToIndicatorWidth{0.8f, 1.25f};
constexpr float kUnclearScore = 2.5f;

constexpr int kMinRows = 3;
constexpr int kMaxEcLevel = 8;
constexpr int kMaxCells = 928;

int payloadOf(const RowIndicator& indicator)
{
    return indicator.codeword.value % DimensionVotes::kPayloads;
}

/** No single reading weighs more than 1. */
std::optional<int> winnerOf(std::span<const float> votes)
{
    const auto best = std::ranges::max_element(votes);
    return *best > 1 ? std::optional(static_cast<int>(best - votes.begin())) : std::nullopt;
}

} // namespace

int RowIndicator::row() const
{
    // With value 65 in cluster 1, 65 / 30 * 3 + 1 gives row 7; the whole-number division has to
    // come first.
    return codeword.value / DimensionVotes::kPayloads * kClusterCount + codeword.cluster;
}

Subject RowIndicator::subject() const
{
    // The right side runs two subjects ahead: cluster 0 tells the columns there, but the row
    // groups on the left.
    return static_cast<Subject>((codeword.cluster + (side == Side::Left ? 0 : 2)) % kClusterCount);
}

bool RowIndicator::agreesWith(const Dimensions& dimensions) const
{
    const int lastRow = dimensions.rows - 1;
    // Ten rows, level 2 and four columns give 3, 6 and 3; the order must match Subject, whose
    // value is the index.
    const std::array payloads{lastRow / 3, 3 * dimensions.ecLevel + lastRow % 3, dimensions.columns - 1};
    return row() <= lastRow && payloadOf(*this) == payloads[static_cast<std::size_t>(subject())];
}

std::optional<RowIndicator> readIndicator(Side side, const Elements& elements, int index, const GuardPattern& pattern)
{
    const int first = side == Side::Left ? index + kCodewordElements : index - kCodewordElements;
    const auto codeword = PDF_getSymbol(elements, first);
    if (!codeword || codeword->score >= kUnclearScore ||
        !kPatternToIndicatorWidth.admit(static_cast<float>(pattern.width), static_cast<float>(codeword->width)))
        return std::nullopt;

    return RowIndicator{side, *codeword,
                        side == Side::Left ? Segment{pattern.extent.start, elements.edge(first + kCodewordElements)}
                                           : Segment{elements.edge(first), pattern.extent.end}};
}

std::optional<RowIndicator> PDF_verifyStart(const Elements& elements)
{
    // The first pattern decides: with no readable indicator beside it, the result is empty and
    // later patterns are not tried.
    for (int i = 1; i < elements.size() - kCodewordElements; ++i) {
        if (const auto start = PDF_checkStart(elements, i, tolleranceVerifyStart))
            return readIndicator(Side::Left, elements, i, *start);
    }
    return std::nullopt;
}

std::optional<RowIndicator> PDF_verifyStop(const Elements& elements)
{
    for (int i = elements.size() - kCodewordElements; i > kCodewordElements; --i) {
        if (const auto stop = PDF_checkStop(elements, i, tolleranceVerifyStart))
            return readIndicator(Side::Right, elements, i, *stop);
    }
    return std::nullopt;
}

void DimensionVotes::PDF_getInfoFromIndicator(const RowIndicator& indicator)
{
    // A score of 2 adds 0.5, so two such readings just reach 1 and it takes a third to pass the
    // limit in winnerOf.
    const float weight = 1 / indicator.codeword.score;
    const int payload = payloadOf(indicator);
    switch (indicator.subject()) {
    case Subject::RowGroups: rowsUpperVotes_[payload] += weight; break;
    case Subject::Columns: columnVotes_[payload] += weight; break;
    case Subject::LevelAndRemainder:
        ecLevelVotes_[payload / 3] += weight;
        rowsLowerVotes_[payload % 3] += weight;
        break;
    }
}

std::optional<Dimensions> DimensionVotes::settle() const
{
    const auto rowGroups = winnerOf(rowsUpperVotes_);
    const auto remainder = winnerOf(rowsLowerVotes_);
    const auto level = winnerOf(ecLevelVotes_);
    const auto lastColumn = winnerOf(columnVotes_);
    if (!rowGroups || !remainder || !level || !lastColumn)
        return std::nullopt;

    const Dimensions dimensions{3 * *rowGroups + *remainder + 1, *lastColumn + 1, *level};
    // Each value can win by itself and the whole still not fit: 31 rows of 30 columns make 930
    // cells, over 928.
    if (dimensions.rows < kMinRows || dimensions.ecLevel > kMaxEcLevel ||
        dimensions.rows * dimensions.columns > kMaxCells)
        return std::nullopt;
    return dimensions;
}

} // namespace skaldo::pdf417
