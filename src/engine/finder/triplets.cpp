#include "engine/finder/triplets.h"

#include "engine/finder/ratio.h"
#include "engine/geometry/line.h"

#include <algorithm>

namespace skaldo {
namespace {

constexpr std::size_t kMaxTriplets = 398;

/** For the lengths of the two sides, the module sizes, and the corner against a right angle. */
constexpr float kMaxRatio = 1.4f;

using Candidates = std::span<const TQFinderCandidate>;

/** The finders that look like the corner one, in the order of the list. */
std::vector<std::size_t> findPartners(Candidates candidates, const TQFinderCandidate& corner)
{
    // Keeps the work on a page full of finders from growing with the cube of their number.
    constexpr std::size_t kMaxPartners = 24;

    std::vector<std::size_t> partners;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const TQFinderCandidate& other = candidates[i];
        if (other.kind == TQFinderKind::QRFinder && other.center != corner.center &&
            other.darkCenter == corner.darkCenter && sizeRatio(other.moduleSize, corner.moduleSize) <= kMaxRatio)
            partners.push_back(i);
    }
    if (partners.size() > kMaxPartners) {
        std::ranges::nth_element(partners, partners.begin() + kMaxPartners, {},
                                 [&](std::size_t i) { return distanceF(candidates[i].center, corner.center); });
        partners.resize(kMaxPartners);
        std::ranges::sort(partners);
    }
    return partners;
}

bool formsCorner(TQPointF side1, TQPointF side2)
{
    if (sizeRatio(length(side1), length(side2)) > kMaxRatio)
        return false;
    const float turn = std::atan2(cross(side2, side1), dot(side1, side2));
    return sizeRatio(turn < 0 ? turn + kPi : turn, kPi / 2) <= kMaxRatio;
}

/** Whether another candidate lies in or close to the parallelogram of the three. */
bool isCrowded(Candidates candidates, const FinderTriplet& triplet)
{
    constexpr float kClearance = 7; // modules of the other candidate

    const TQPointF a = candidates[triplet.corner].center;
    const TQPointF b = candidates[triplet.first].center;
    const TQPointF c = candidates[triplet.second].center;
    const Quad quad{a, b, b + c - a, c};
    const TQPointF middle = midpoint(b, c);
    const float radius = std::max(distanceF(middle, a), distanceF(middle, b));
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const TQPointF p = candidates[i].center;
        const float clearance = kClearance * candidates[i].moduleSize;
        if (distanceF(p, middle) > radius + clearance || i == triplet.corner || i == triplet.first ||
            i == triplet.second)
            continue;
        if (TQ_PointInQuad(p, quad))
            return true;
        for (std::size_t side = 0; side < quad.size(); ++side) {
            if (TQB_getPointDistanceFromLine(p, quad[side], quad[(side + 1) % quad.size()]) < clearance)
                return true;
        }
    }
    return false;
}

bool TQB_checkPossibleTripplet(Candidates candidates, const FinderTriplet& triplet)
{
    const TQPointF corner = candidates[triplet.corner].center;
    return formsCorner(candidates[triplet.first].center - corner, candidates[triplet.second].center - corner) &&
           !isCrowded(candidates, triplet);
}

} // namespace

std::vector<FinderTriplet> TQB_findPossibleTripplets(Candidates candidates)
{
    std::vector<FinderTriplet> triplets;
    for (std::size_t corner = 0; corner < candidates.size(); ++corner) {
        if (candidates[corner].kind != TQFinderKind::QRFinder)
            continue;
        const auto partners = findPartners(candidates, candidates[corner]);
        for (const std::size_t first : partners) {
            for (const std::size_t second : partners) {
                if (first != second && TQB_checkPossibleTripplet(candidates, {corner, first, second}))
                    triplets.push_back({corner, first, second});
                if (triplets.size() == kMaxTriplets)
                    return triplets;
            }
        }
    }
    return triplets;
}

} // namespace skaldo
