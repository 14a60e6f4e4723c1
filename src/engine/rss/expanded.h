#pragma once

#include "engine/oned/sightings.h"
#include "engine/rss/expanded_symbol.h"

namespace skaldo::rss {

/** What one line has read of a row of DataBar Expanded. */
struct ExpandedRow {
    std::vector<ExpandedPair> pairs;
    Segment extent;
    /** Pixels. */
    float moduleSize = 0;

    int characterCount() const;
};

/** Reads DataBar Expanded, in one row or several. */
class RSSEXPCtx {
public:
    explicit RSSEXPCtx(const ONEDCtx& ctx);

    /** Searches in both directions. */
    std::optional<ONEDLineResult> RSS_EXP_findCandidate(const ScanLine& line);

    /** Joins the rows of all lines again with bars and spaces exchanged, as they are in light print. */
    std::optional<ONEDLineResult> RSS_EXP_scanSavedLines() const;

private:
    std::optional<ONEDLineResult> readRun(const ScanLine& line, int firstFinder, int finders, bool wideEndFirst);
    void keepSeenEnough(ExpandedRow& row, const Segment& line);
    void save(const ExpandedRow& row);
    ONEDLineResult makeRead(ExpandedSymbol::Content content, const ExpandedRow& row) const;

    const ScanArea& area_;
    ExpandedSymbol symbol_;
    std::vector<ExpandedRow> savedRows_;
    Sightings<ExpandedPair> sightings_;
};

} // namespace skaldo::rss
