#pragma once

#include "engine/rss/databar14.h"

#include <vector>

namespace skaldo::rss {

/** Reads DataBar-14 Stacked, whose halves lie on different lines, and DataBar-14 that lines cross a half at a time. */
class RSSSTACKCtx {
public:
    explicit RSSSTACKCtx(const ONEDCtx& ctx);

    /** Searches in one direction, and pairs each half that is new with those found before. The angle is the line's. */
    std::optional<ONEDLineResult> RSS14_STACK_findCandidate(const Elements& elements, float angle);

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
        /** Times that lines read it. */
        int hits = 1;
    };

    std::optional<HalfRow> readHalfRow(const Elements& elements, int start, float angle) const;
    std::optional<ONEDLineResult> addHalfRow(const HalfRow& row);
    std::optional<ONEDLineResult> pairWithOthers(const HalfRow& row) const;
    std::optional<ONEDLineResult> join(const HalfRow& top, const HalfRow& bottom) const;
    bool isSeenEnough(const HalfRow& row) const { return row.hits >= minHits_; }

    const ONEDCtx& ctx_;
    const int minHits_;
    std::vector<HalfRow> halfRows_;
};

} // namespace skaldo::rss
