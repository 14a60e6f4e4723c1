#include "engine/pdf417/candidates.h"

#include "engine/pdf417/row_address.h"

#include "engine/oned/widths.h"

#include <algorithm>
#include <cmath>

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
    // Of the many candidates that a frame full of bars holds, most lie that far apart in x alone.
    if (std::abs(a.start.x - b.start.x) >= distance)
        return false;
    const auto near = [=](TQPointF offset) { return dot(offset, offset) < distance * distance; };
    return near(a.start - b.start) && near(a.end - b.end);
}

// One to four columns of data lie between the patterns of a row; from three on, with a pattern in the middle.
constexpr float kRowGaps[] = {17, 34, 61, 78}; // modules
constexpr float kRowGapTolerance = 1.5f;       // modules
constexpr float kRowGapSpread = 0.05f;         // of the gap

constexpr float kMaxModuleSpread = 1.15f;

bool fitsRowGap(float gap)
{
    return std::ranges::any_of(
        kRowGaps, [=](float columns) { return std::abs(gap - columns) <= kRowGapTolerance + kRowGapSpread * columns; });
}

/** Whether whole columns fit between the two, as in one row, where the modules are of one width. */
bool liesColumnsApart(const RowAddress& left, const RowAddress& right)
{
    const float leftModule = left.extent.length() / kRowAddressModules;
    const float rightModule = right.extent.length() / (kRowAddressModules + 1);
    if (spread(leftModule, rightModule) > kMaxModuleSpread)
        return false;
    return fitsRowGap(distanceF(left.extent.end, right.extent.start) / ((leftModule + rightModule) / 2));
}

/**
 * Whether a right pattern that begins this far from the left one, in the left one's modules, may lie whole columns
 * apart from it, whatever its own module within the spread allowed.
 */
// The mean of the two modules, in the left one's, lies between these; a little more for rounding.
constexpr float kLeastMeanModule = (1 + 1 / kMaxModuleSpread) / 2 * 0.99f;
constexpr float kMostMeanModule = (1 + kMaxModuleSpread) / 2 * 1.01f;

constexpr float gapTolerance(float columns)
{
    return kRowGapTolerance + kRowGapSpread * columns;
}

bool mayLieColumnsApart(float distance)
{
    return std::ranges::any_of(kRowGaps, [=](float columns) {
        return distance >= (columns - gapTolerance(columns)) * kLeastMeanModule &&
               distance <= (columns + gapTolerance(columns)) * kMostMeanModule;
    });
}

constexpr float kWidestGap = kRowGaps[std::size(kRowGaps) - 1];
/** In the left pattern's modules. */
constexpr float kFarthestColumnsApart = (kWidestGap + gapTolerance(kWidestGap)) * kMostMeanModule;

/**
 * A pattern with a narrow quiet zone may as well lie in the data, or take a mark nearby for its first bar, so it
 * begins or ends a row only where the other pattern lies whole columns away.
 */
std::optional<std::pair<int, RowAddress>> rowEndAfter(const RowAddress& left, const Elements& elements, int first,
                                                      int end, LineEnds ends)
{
    const float leftModule = left.extent.length() / kRowAddressModules;
    const float widest = (kWidestGap * (1 + kRowGapSpread) + kRowGapTolerance) * leftModule;
    const float farthest = kFarthestColumnsApart * leftModule;
    // Along the line, with no root to take at each place.
    const TQPointF along = normalized(elements.edge(elements.size()) - elements.edge(0));
    bool pastFarthest = false;
    for (RowAddressScan<Side::Right> scan(elements, ends, first); scan.index() < end; scan.next()) {
        const int i = scan.index();
        // Most places lie no whole columns away: there only two clear patterns pair, and a narrow one is not looked
        // for.
        bool mayPair = false;
        if (!pastFarthest) {
            const float distance = dot(elements.edge(i) - left.extent.end, along);
            if (left.narrowQuietZone && distance > widest)
                break;
            pastFarthest = distance > farthest;
            mayPair = !pastFarthest && mayLieColumnsApart(distance / leftModule);
        }
        if (!mayPair && left.narrowQuietZone)
            continue;
        const auto right = scan.check(mayPair ? QuietZoneNeed::Narrow : QuietZoneNeed::Clear);
        if (!right || (right->narrowQuietZone && !right->codewordSeen))
            continue;
        if ((!left.narrowQuietZone && !right->narrowQuietZone) || liesColumnsApart(left, *right))
            return std::pair(i, *right);
    }
    return std::nullopt;
}

void findRowAddressPairs(const Elements& elements, LineEnds ends, Candidates& candidates)
{
    constexpr int kElementsToNextSymbol = 12;

    const auto [first, end] = rowAddressRange(Side::Right, elements.size(), ends);
    RowAddressScan<Side::Left> scan(elements, ends, first);
    while (scan.index() < end) {
        const auto left = scan.check();
        if (!left || (left->narrowQuietZone && !left->codewordSeen)) {
            scan.next();
            continue;
        }
        const auto right = rowEndAfter(*left, elements, scan.index() + rowAddressElements(Side::Left), end, ends);
        if (!right) {
            // Unlike a clear one, a narrow pattern leaves the rest of the line to the patterns after it.
            if (!left->narrowQuietZone)
                return;
            scan.next();
            continue;
        }
        candidates.left.PDF_addStartStopCandidate(left->extent, std::floor(1 / left->rapScore));
        candidates.right.PDF_addStartStopCandidate(right->second.extent, std::floor(1 / right->second.rapScore));
        scan.moveTo(right->first + kElementsToNextSymbol);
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
        // Both patterns begin with a wide bar: only bars are tried, and the quick test of it is taken once for both.
        for (int i = elements.isSpace(1) ? 2 : 1; i < elements.size() - kCodewordElements; i += 2) {
            if (!opensWithWideBar(elements, i))
                continue;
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

void MPDF_findCandidate(const Elements& line, LineEnds ends, Candidates& candidates)
{
    // The quiet zones may lie beyond the picture.
    if (line.size() + ends.first + ends.last < kMinMicroElements)
        return;
    findRowAddressPairs(line, ends, candidates);
    findRowAddressPairs(line.reversed(), ends.reversed(), candidates);
}

} // namespace skaldo::pdf417
