#include "engine/pdf417/area_pass.h"

#include "engine/pdf417/one_sided.h"
#include "engine/pdf417/two_sided.h"

#include <vector>

namespace skaldo::pdf417 {
namespace {

/** The longest of the traces that share the rows of the other side's trace. */
std::optional<PDFTrace> partOver(const std::vector<PDFTrace>& traces, const PDFTrace& other)
{
    std::optional<PDFTrace> longest;
    for (const PDFTrace& trace : traces) {
        if (shareRows(trace, other) && (!longest || trace.length > longest->length))
            longest = trace;
    }
    return longest;
}

} // namespace

std::optional<TQCodeResult> ONED_scanRectPDFNew(LineProbe& probe, const Candidates& candidates)
{
    constexpr std::size_t kCandidatesPerSide[kEffortLevelCount] = {10, 15, 25, 60, 90};

    const std::size_t limit = kCandidatesPerSide[probe.effort()];
    std::vector<PDFTrace> starts;
    std::vector<PDFTrace> stops;
    auto start =
        longestTrace(probe, candidates.left.PDF_SortStartStopCandidates(limit), Side::Left, Variant::PDF417, &starts);
    auto stop =
        longestTrace(probe, candidates.right.PDF_SortStartStopCandidates(limit), Side::Right, Variant::PDF417, &stops);
    // A stroke across the symbol cuts each column in two, and the longest parts of the two may lie in different rows:
    // the longer one keeps its place, and the other side takes its part beside it.
    if (start && stop && !shareRows(*start, *stop)) {
        const bool fromStart = start->length >= stop->length;
        if (auto beside = partOver(fromStart ? stops : starts, fromStart ? *start : *stop))
            (fromStart ? stop : start) = beside;
    }
    if (start && stop && areOppositeSides(*start, *stop)) {
        if (auto result = readTwoSided(probe, *start, *stop))
            return result;
        // The two may belong to different symbols.
        return readOneSided(probe, *start, stop);
    }

    const bool fromStop = !start || (stop && stop->length > start->length);
    const auto& longer = fromStop ? stop : start;
    return longer && isSubstantial(*longer) ? readOneSided(probe, *longer, fromStop ? start : stop) : std::nullopt;
}

} // namespace skaldo::pdf417
