#include "engine/pdf417/candidates.h"

#include "engine/pdf417/row_address.h"

#include <algorithm>

namespace skaldo::pdf417 {
namespace {

constexpr float kCloseDistance = 10; // pixels
constexpr float kSameDistance = 1;   // pixels

/** Two patterns of 8 elements. */
constexpr int kMinElements = 16;
constexpr int kMinPairElements = 28;
/** One column of MicroPDF417 between its quiet zones. */
constexpr int kMinMicroElements = 23;

constexpr float kIndicatorBonus = 3;
constexpr float kPairedStartBonus = 2;
constexpr float kPairedStopBonus = 3;

bool isWithin(float distance, const Segment& a, const Segment& b)
{
    const auto near = [=](TQPointF offset) { return dot(offset, offset) < distance * distance; };
    return near(a.start - b.start) && near(a.end - b.end);
}

void findRowAddressPairs(const Elements& elements, Candidates& candidates)
{
    constexpr int kElementsToNextSymbol = 12;

    const int end = elements.size() - rowAddressElements(Side::Right);
    for (int i = 1; i < end; ++i) {
        const auto left = MPDF_checkStart(Side::Left, elements, i);
        if (!left)
            continue;

        std::optional<RowAddress> right;
        i += rowAddressElements(Side::Left);
        while (i < end && !(right = MPDF_checkStart(Side::Right, elements, i)))
            ++i;
        if (!right)
            return;
        candidates.left.PDF_addStartStopCandidate(left->extent, std::floor(1 / left->rapScore));
        candidates.right.PDF_addStartStopCandidate(right->extent, std::floor(1 / right->rapScore));
        i += kElementsToNextSymbol - 1;
    }
}

} // namespace

void CandidateList::PDF_addStartStopCandidate(const Segment& extent, float weight)
{
    const auto close = std::ranges::find_if(
        candidates_, [&](const PDFCandidate& other) { return isWithin(kCloseDistance, other.extent, extent); });
    if (close != candidates_.end()) {
        if (isWithin(kSameDistance, close->extent, extent))
            close->score += weight;
    } else if (candidates_.size() < kCapacity) {
        candidates_.push_back({extent, weight});
    } else if (auto& weakest = *std::ranges::min_element(candidates_, {}, &PDFCandidate::score);
               weakest.score < weight) {
        weakest = {extent, weight};
    }
}

std::vector<PDFCandidate> CandidateList::PDF_SortStartStopCandidates(std::size_t limit) const
{
    auto sorted = candidates_;
    std::ranges::stable_sort(sorted, std::greater{}, &PDFCandidate::score);
    sorted.resize(std::min(sorted.size(), limit));
    return sorted;
}

void StartStopFinder::PDF_findStartStops(const Elements& line)
{
    if (line.size() < kMinElements)
        return;
    for (const Elements& elements : line.bothWays()) {
        for (int i = 1; i < elements.size() - kCodewordElements; ++i) {
            if (const auto start = PDF_checkStart(elements, i, tolleranceCheckStart))
                record(Side::Left, elements, i, *start);
            if (const auto stop = PDF_checkStop(elements, i, tolleranceCheckStart))
                record(Side::Right, elements, i, *stop);
        }
    }
}

void StartStopFinder::settle()
{
    if (!dimensions_)
        dimensions_ = votes_.settle();
}

void StartStopFinder::record(Side side, const Elements& elements, int index, const GuardPattern& pattern)
{
    float weight = 1 / pattern.score;
    if (const auto indicator = readIndicator(side, elements, index, pattern)) {
        votes_.PDF_getInfoFromIndicator(*indicator);
        if (!dimensions_ || indicator->agreesWith(*dimensions_))
            weight *= kIndicatorBonus;
    }
    candidates_[side].PDF_addStartStopCandidate(pattern.extent, weight);
}

void PDF_findCandidate(const Elements& elements, Candidates& candidates)
{
    if (elements.size() < kMinPairElements)
        return;

    const int end = elements.size() - kCodewordElements;
    std::optional<GuardPattern> lastStop;
    for (int i = 1; i < end - 1; ++i) {
        const auto start = PDF_checkStart(elements, i, tolleranceCheckStart);
        if (!start) {
            if (const auto stop = PDF_checkStop(elements, i, tolleranceCheckStart))
                lastStop = stop;
            continue;
        }

        std::optional<GuardPattern> stop;
        for (int j = i + 2 * kCodewordElements; j < end && !stop; ++j)
            stop = PDF_checkStop(elements, j, tolleranceCheckStart);
        candidates.left.PDF_addStartStopCandidate(start->extent, (stop ? kPairedStartBonus : 1) / start->score);
        if (stop)
            candidates.right.PDF_addStartStopCandidate(stop->extent, kPairedStopBonus / stop->score);
    }
    if (lastStop)
        candidates.right.PDF_addStartStopCandidate(lastStop->extent, 1 / lastStop->score);
}

void MPDF_findCandidate(const Elements& line, Candidates& candidates)
{
    if (line.size() < kMinMicroElements)
        return;
    for (const Elements& elements : line.bothWays())
        findRowAddressPairs(elements, candidates);
}

} // namespace skaldo::pdf417
