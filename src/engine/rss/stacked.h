#pragma once

#include "engine/oned/sightings.h"
#include "engine/rss/databar14.h"

#include <vector>

namespace skaldo::rss {

/** Reads DataBar-14 Stacked, whose halves lie on different lines, and DataBar-14 that lines cross a half at a time. */
class RSSSTACKCtx {
public:
    explicit RSSSTACKCtx(const ONEDCtx& ctx);

    /** Searches one direction of the line, and pairs each half that is new with those found before. */
    std::optional<ONEDLineResult> RSS14_STACK_findCandidate(const Elements& elements, const ScanLine& line);

private:
    struct HalfRow {
        Pair pair;
        /** True of the top row when the print is dark. */
        bool opensWithSpace;
        /** Whether the row ends in the colour of the background, as the top row does. */
        bool inMargins;
        float rowAngle;
        /** From the outer character to the inner one. */
        Segment extent;
        /** Whether enough lines have read it for it to be paired. */
        bool seenEnough = false;
    };

    std::optional<HalfRow> readHalfRow(const Elements& elements, int start, float angle) const;
    std::optional<ONEDLineResult> addHalfRow(HalfRow row, const Segment& line);
    std::optional<ONEDLineResult> pairWithOthers(const HalfRow& row) const;
    std::optional<ONEDLineResult> join(const HalfRow& top, const HalfRow& bottom) const;

    const ONEDCtx& ctx_;
    std::vector<HalfRow> halfRows_;
    /** Of the half rows, by their place in the list. */
    Sightings<std::size_t> sightings_;
};

} // namespace skaldo::rss
