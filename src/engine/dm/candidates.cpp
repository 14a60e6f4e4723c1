/*
 * Collects possible symbols and keeps the better of two whose outlines coincide. A new candidate
 * overwrites a matching one with fewer modules, is appended, or is dropped. Records are not
 * erased, only overwritten or marked as suppressed; a suppressed one no longer competes with new
 * candidates but still counts in both queries.
 */
#include "engine/dm/candidates.h"

#include <algorithm>

namespace skaldo::dm {
namespace {

constexpr std::size_t kMaxCandidates = 4095;

bool isNearCorner(TQPointF point, const Quad& quad, float distance)
{
    return std::ranges::any_of(quad, [&](TQPointF corner) { return distanceF(point, corner) < distance; });
}

bool sharesCorners(const Quad& a, const Quad& b, float distance)
{
    // Corners match in any order, so outlines that begin at different corners can still agree.
    return std::ranges::all_of(a, [&](TQPointF corner) { return isNearCorner(corner, b, distance); });
}

int modulesOf(const DMCandidate& candidate)
{
    return candidate.columns * candidate.rows;
}

} // namespace

bool rectsOverlap(const Quad& a, const Quad& b)
{
    constexpr float kMaxDistance = 3;
    return sharesCorners(a, b, kMaxDistance);
}

bool rectsOverlapIntersect(const Quad& a, const Quad& b)
{
    constexpr float kMaxDistance = 5;
    // The second search catches an outline b that lies wholly inside a.
    return std::ranges::any_of(a,
                               [&](TQPointF p) { return TQ_PointInQuad(p, b) || isNearCorner(p, b, kMaxDistance); }) ||
           std::ranges::any_of(b, [&](TQPointF p) { return TQ_PointInQuad(p, a); });
}

DMCandidate* CandidateTable::store(const DMCandidate& candidate)
{
    if (records_.size() == kMaxCandidates)
        return nullptr;

    const Quad& corners = candidate.outline.corners;
    const auto rival = std::ranges::find_if(records_, [&](const DMCandidate& record) {
        return !record.suppressed && record.outline.dotted == candidate.outline.dotted &&
               rectsOverlap(record.outline.corners, corners);
    });
    // An unsized candidate has 0 modules, so a sized one replaces it. 20 by 20, or 400, beats 18
    // by 18, or 324; a tie keeps the old record.
    if (rival != records_.end() && modulesOf(*rival) >= modulesOf(candidate))
        return nullptr;
    DMCandidate& stored = rival != records_.end() ? (*rival = candidate) : records_.emplace_back(candidate);

    if (stored.isSized()) {
        // An unsized record with the other kind of finder was no rival above, so it is suppressed
        // here.
        for (DMCandidate& record : records_)
            record.suppressed |= !record.isSized() && rectsOverlap(corners, record.outline.corners);
    }
    return &stored;
}

void CandidateTable::suppressAround(const DMCandidate& decoded)
{
    // Compares addresses, so the argument must be the stored record itself: a copy would suppress
    // its own original.
    for (DMCandidate& record : records_)
        record.suppressed |=
            &record != &decoded && rectsOverlapIntersect(record.outline.corners, decoded.outline.corners);
}

bool CandidateTable::hasUnsized(const Quad& corners, const BinaryView& image) const
{
    constexpr float kMaxDistance = 2;
    return std::ranges::any_of(records_, [&](const DMCandidate& record) {
        return !record.isSized() && record.threshold == image.threshold() && record.polarity == image.polarity() &&
               sharesCorners(record.outline.corners, corners, kMaxDistance);
    });
}

bool CandidateTable::hasSizedAround(TQPointF point) const
{
    return std::ranges::any_of(records_, [&](const DMCandidate& record) {
        return record.isSized() && TQ_PointInQuad(point, record.outline.corners);
    });
}

} // namespace skaldo::dm
