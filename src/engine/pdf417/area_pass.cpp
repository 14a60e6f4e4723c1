#include "engine/pdf417/area_pass.h"

#include "engine/pdf417/one_sided.h"
#include "engine/pdf417/two_sided.h"

namespace skaldo::pdf417 {

std::optional<TQCodeResult> ONED_scanRectPDFNew(LineProbe& probe, const Candidates& candidates)
{
    constexpr std::size_t kCandidatesPerSide[kEffortLevelCount] = {10, 15, 25, 60, 90};

    const std::size_t limit = kCandidatesPerSide[probe.effort()];
    const auto start =
        longestTrace(probe, candidates.left.PDF_SortStartStopCandidates(limit), Side::Left, Variant::PDF417);
    const auto stop =
        longestTrace(probe, candidates.right.PDF_SortStartStopCandidates(limit), Side::Right, Variant::PDF417);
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
