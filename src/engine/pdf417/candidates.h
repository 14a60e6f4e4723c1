#pragma once

#include "engine/pdf417/indicators.h"
#include "engine/pdf417/row_address.h"

#include <optional>
#include <vector>

namespace skaldo::pdf417 {

/** Where a line crossed a pattern at the side of a symbol, in reading direction. */
struct PDFCandidate {
    Segment extent;
    /** Higher is better. */
    float score;
};

class CandidateList {
public:
    static constexpr std::size_t kCapacity = 1000;

    /**
     * Adds the weight to a candidate in the very same place; one that is merely close makes the new one needless. In a
     * full list, it takes the place of a weaker one.
     */
    void PDF_addStartStopCandidate(const Segment& extent, float weight);

    /** The strongest first. */
    std::vector<PDFCandidate> PDF_SortStartStopCandidates(std::size_t limit = kCapacity) const;

private:
    std::vector<PDFCandidate> candidates_;
};

struct Candidates {
    CandidateList left;
    CandidateList right;

    CandidateList& operator[](Side side) { return side == Side::Left ? left : right; }
};

/** Collects the start and stop patterns on the lines of a scan. */
class StartStopFinder {
public:
    /** Searches both ways. A pattern with a row indicator beside it weighs more. */
    void PDF_findStartStops(const Elements& line);

    /** Once the indicators so far give the dimensions, only those that agree with them add weight. */
    void settle();

    const Candidates& candidates() const { return candidates_; }

private:
    void record(Side side, const Elements& elements, int index, const GuardPattern& pattern);

    Candidates candidates_;
    DimensionVotes votes_;
    std::optional<Dimensions> dimensions_;
};

/** Collects start and stop patterns in one direction without reading indicators; a pair of them weighs more. */
void PDF_findCandidate(const Elements& elements, Candidates& candidates);

/** Collects the pairs of a left and a right row address pattern, both ways. */
void MPDF_findCandidate(const Elements& line, LineEnds ends, Candidates& candidates);

} // namespace skaldo::pdf417
