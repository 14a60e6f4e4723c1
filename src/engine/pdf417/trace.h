#pragma once

#include "engine/pdf417/candidates.h"
#include "engine/pdf417/micro_versions.h"
#include "engine/pdf417/walk.h"

#include <optional>
#include <span>
#include <vector>

namespace skaldo::pdf417 {

/** The column that a pattern forms at one side of a symbol. With the reading direction to the right, the top is up. */
struct PDFTrace {
    Side side;
    Segment top;
    Segment bottom;
    /** In whole pixels, as first traced. */
    int length = 0;
    /** The lines on which the pattern was found. */
    int finds = 0;
    AddressRange addresses{};
    /** Positive when the row addresses rise from top to bottom, negative in a mirror image. */
    int traceScore = 0;

    /** The pattern at this fraction of the way down. */
    Segment at(float fraction) const
    {
        return {lerp(top.start, bottom.start, fraction), lerp(top.end, bottom.end, fraction)};
    }

    Quad corners() const { return {top.start, top.end, bottom.end, bottom.start}; }
};

/** Nothing when the pattern is too narrow to follow, or its column too short. */
std::optional<PDFTrace> ONED_expandPDFStart(LineProbe& probe, const Segment& candidate, Side side, Variant variant);

/**
 * Row address patterns also turn up in the data, where a walk can wander from one to the next for as far as the true
 * column is long. So of their traces, only the lines with a find count. Where given, traced collects every trace
 * followed on the way.
 */
std::optional<PDFTrace> longestTrace(LineProbe& probe, std::span<const PDFCandidate> candidates, Side side,
                                     Variant variant, std::vector<PDFTrace>* traced = nullptr);

/**
 * Whether two traces run beside each other along most of the shorter one, as the columns of the same rows do, and not
 * one after the other, as the parts of a column that a stroke across the symbol cuts apart do.
 */
bool shareRows(const PDFTrace& a, const PDFTrace& b);

/** Whether a pattern is read in the direction of the left trace, and lies further on. */
bool follows(const Segment& pattern, const PDFTrace& left);

/** Whether the trace is long enough to be the side of a symbol without the other's support. */
bool isSubstantial(const PDFTrace& trace);

/** Whether their lengths and places suit the two sides of one symbol. */
bool areOppositeSides(const PDFTrace& left, const PDFTrace& right);

/** Turns the ends of both traces into the direction of the rows between them, and takes them to the very edge. */
void ONED_expandPDFStartStop(LineProbe& probe, PDFTrace& left, PDFTrace& right, Variant variant);

/** The same for a lone start or stop trace, whose ends are all that tells the direction of the rows. */
void ONED_expandPDFStartCompact(LineProbe& probe, PDFTrace& trace);

/** With both ends turned at right angles to the column, as they are in a symbol that is seen straight on. */
PDFTrace squared(PDFTrace trace);

} // namespace skaldo::pdf417
