#pragma once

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
    explicit RSSEXPCtx(const ScanArea& area) : area_(area) {}

    /** Searches in both directions. */
    std::optional<ONEDLineResult> RSS_EXP_findCandidate(const Elements& elements);

    /** Joins the rows of all lines again with bars and spaces exchanged, as they are in light print. */
    std::optional<ONEDLineResult> RSS_EXP_scanSavedLines() const;

private:
    std::optional<ONEDLineResult> readRun(const Elements& elements, int firstFinder, int finders, bool wideEndFirst);
    void save(const ExpandedRow& row);
    ONEDLineResult makeRead(ExpandedSymbol::Content content, const ExpandedRow& row) const;

    const ScanArea& area_;
    ExpandedSymbol symbol_;
    std::vector<ExpandedRow> savedRows_;
};

} // namespace skaldo::rss
