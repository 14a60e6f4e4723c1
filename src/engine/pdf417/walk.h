#pragma once

#include "engine/pdf417/line_probe.h"
#include "engine/pdf417/patterns.h"

#include <optional>

namespace skaldo::pdf417 {

/** Whether a symbol has start and stop patterns at its sides, or row address patterns. */
enum class Variant { PDF417, Micro };

/** Which edge of the pattern stays in place from line to line, so that the lines turn about it. */
enum class Anchor { None, FirstEdge, SecondEdge };

struct Walk {
    Variant variant;
    Side side;
    /** From one line to the next. */
    TQPointF step;
    /** How far a line reaches beyond the pattern at either end, in reading direction. */
    TQPointF extension;
    Anchor anchor = Anchor::None;
    /** The row address where the walk begins, where it is known: each line may get a row further from it at most. */
    std::optional<int> rapNumber{};
};

struct WalkEnd {
    /** Where the pattern was last found; where the walk began if it never was. */
    Segment extent;
    /** The lines on which it was found. */
    int finds = 0;
    /** The last row address, or -1. */
    int rapNumber = -1;
    /** The row address of the pattern where it was last found; none where that one was too blurred to tell. */
    std::optional<int> endAddress{};
    /** By how many rows the addresses fell on the way. */
    int traceScore = 0;
};

/** Follows a pattern from line to line, until it is lost. */
WalkEnd ONED_searchPDFStart(LineProbe& probe, const Segment& from, const Walk& walk);

} // namespace skaldo::pdf417
