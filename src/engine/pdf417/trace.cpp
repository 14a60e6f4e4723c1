#include "engine/pdf417/trace.h"

#include "engine/oned/widths.h"
#include "engine/pdf417/row_address.h"

#include <algorithm>

namespace skaldo::pdf417 {
namespace {

// All in pixels.
constexpr float kMinGuardWidth = 15;
constexpr float kMinRowAddressWidth = 10;
constexpr float kMinTraceLength = 10;
constexpr int kSubstantialLength = 20;
constexpr float kCoarseStep = 2.7f;
constexpr float kTurningStep = 0.5f;
constexpr float kGuardExtension = 10;
/** Where the modules are wide, a line reaches across the quiet zone, so that the stop pattern's last bar shows. */
constexpr float kGuardExtensionModules = 2;

// Of its own width: a row address is recognised only together with its quiet zone.
constexpr float kRowAddressExtension = 0.5f;
constexpr float kFineRowAddressExtension = 0.4f;

constexpr float kMaxLengthRatio = 2.5f;

TQPointF directionOf(const Segment& segment)
{
    return normalized(segment.end - segment.start);
}

/** The segment turned about its middle. */
Segment turnedInto(TQPointF direction, const Segment& segment)
{
    const TQPointF half = direction * (segment.length() / 2);
    return {segment.middle() - half, segment.middle() + half};
}

/** How far a line reaches beyond a start or stop pattern of this width, in pixels. */
float guardExtension(float patternWidth)
{
    return std::max(kGuardExtension, kGuardExtensionModules * patternWidth / kCodewordModules);
}

/** Whether tracing the candidate would walk the same column along the same lines again. */
bool repeats(const Segment& candidate, const PDFTrace& trace)
{
    constexpr float kSameDirection = 0.9995f; // cosine
    return dot(directionOf(candidate), directionOf(trace.top)) > kSameDirection &&
           TQ_PointInQuad(candidate.middle(), trace.corners());
}

/** An end of a trace and the row address there, -1 where none is known. */
struct TraceEnd {
    Segment& extent;
    int& address;
    /** By which sign the addresses change beyond the end; 0 where that is not known. */
    int outwardsRise;
};

TraceEnd endOf(PDFTrace& trace, bool top)
{
    const int down = trace.traceScore > 0 ? 1 : trace.traceScore < 0 ? -1 : 0;
    return top ? TraceEnd{trace.top, trace.addresses.top, -down} : TraceEnd{trace.bottom, trace.addresses.bottom, down};
}

/** Whether a row with this address lies beyond the end, or is its own. */
bool liesOutwards(const TraceEnd& end, int address)
{
    constexpr int kHalfCycle = kRowAddressCount / 2;

    const int rise = inRowAddressCycle(address - end.address + kHalfCycle) - kHalfCycle;
    return end.address >= 0 && end.outwardsRise != 0 && rise * end.outwardsRise >= 0;
}

/**
 * The walks may reach rows beyond the ends, so an end takes the row address where its walk stops, unless that would
 * take it back into the trace, as a line across the symbol's border may read.
 */
void refineRowEnds(LineProbe& probe, TraceEnd left, TraceEnd right, Variant variant, float outwards)
{
    const TQPointF along = normalized(right.extent.middle() - left.extent.middle());
    const TQPointF step = perpendicular(along) * outwards;
    const TQPointF extension =
        along * (variant == Variant::Micro ? kFineRowAddressExtension * left.extent.length()
                                           : guardExtension(std::max(left.extent.length(), right.extent.length())));
    for (auto [end, side] : {std::pair{left, Side::Left}, std::pair{right, Side::Right}}) {
        const auto known = end.address >= 0 ? std::optional(end.address) : std::nullopt;
        const WalkEnd walked = ONED_searchPDFStart(probe, turnedInto(along, end.extent),
                                                   {variant, side, step, extension, Anchor::None, known});
        end.extent = walked.extent;
        if (walked.endAddress && liesOutwards(end, *walked.endAddress))
            end.address = *walked.endAddress;
    }
}

/** Walks to the end of the column, then swings each edge of the pattern in turn up to the symbol's border. */
Segment refineLoneEnd(LineProbe& probe, Segment end, Side side, TQPointF along, TQPointF outwards)
{
    for (const Anchor anchor : {Anchor::None, Anchor::FirstEdge, Anchor::SecondEdge}) {
        const TQPointF step = anchor == Anchor::None ? outwards : outwards * kTurningStep;
        const TQPointF extension = along * guardExtension(end.length());
        end = ONED_searchPDFStart(probe, end, {Variant::PDF417, side, step, extension, anchor}).extent;
    }
    return end;
}

} // namespace

std::optional<PDFTrace> ONED_expandPDFStart(LineProbe& probe, const Segment& candidate, Side side, Variant variant)
{
    const bool micro = variant == Variant::Micro;
    if (candidate.length() < (micro ? kMinRowAddressWidth : kMinGuardWidth))
        return std::nullopt;

    const TQPointF along = directionOf(candidate);
    const TQPointF down = perpendicular(along) * kCoarseStep;
    const TQPointF extension =
        along * (micro ? kRowAddressExtension * candidate.length() : guardExtension(candidate.length()));
    const WalkEnd top = ONED_searchPDFStart(probe, candidate, {variant, side, -down, extension});
    const WalkEnd bottom = ONED_searchPDFStart(probe, candidate, {variant, side, down, extension});

    const float traced = distanceF(top.extent.middle(), bottom.extent.middle());
    if (traced < kMinTraceLength)
        return std::nullopt;
    return PDFTrace{.side = side,
                    .top = top.extent,
                    .bottom = bottom.extent,
                    .length = toInt(traced),
                    .finds = top.finds + bottom.finds,
                    .addresses = {top.rapNumber, bottom.rapNumber},
                    .traceScore = top.traceScore - bottom.traceScore};
}

std::optional<PDFTrace> longestTrace(LineProbe& probe, std::span<const PDFCandidate> candidates, Side side,
                                     Variant variant, std::vector<PDFTrace>* traced)
{
    const auto measure = variant == Variant::Micro ? &PDFTrace::finds : &PDFTrace::length;
    // A walk ends a step short of the column's end or a step beyond it, so lengths that differ by less are alike, and
    // the stronger candidate keeps its place.
    const int alike = variant == Variant::Micro ? 0 : toInt(2 * kCoarseStep);
    std::optional<PDFTrace> longest;
    for (const PDFCandidate& candidate : candidates) {
        if (longest && repeats(candidate.extent, *longest))
            continue;
        const auto trace = ONED_expandPDFStart(probe, candidate.extent, side, variant);
        if (trace && traced)
            traced->push_back(*trace);
        if (trace && (!longest || (*trace).*measure > (*longest).*measure + alike))
            longest = trace;
    }
    return longest;
}

bool shareRows(const PDFTrace& a, const PDFTrace& b)
{
    const TQPointF along = normalized(a.bottom.middle() - a.top.middle());
    const auto span = [&](const PDFTrace& trace) {
        return std::minmax({dot(trace.top.middle(), along), dot(trace.bottom.middle(), along)});
    };
    const auto [aFrom, aTo] = span(a);
    const auto [bFrom, bTo] = span(b);
    return std::min(aTo, bTo) - std::max(aFrom, bFrom) > std::min(aTo - aFrom, bTo - bFrom) / 2;
}

bool follows(const Segment& pattern, const PDFTrace& left)
{
    const TQPointF column = left.bottom.end - left.top.end;
    return dot(directionOf(pattern), directionOf(left.top)) > 0 && cross(pattern.start - left.top.end, column) > 0;
}

bool isSubstantial(const PDFTrace& trace)
{
    return trace.length >= kSubstantialLength;
}

bool areOppositeSides(const PDFTrace& left, const PDFTrace& right)
{
    return (isSubstantial(left) || isSubstantial(right)) && follows(right.top, left) &&
           spread(static_cast<float>(left.length), static_cast<float>(right.length)) <= kMaxLengthRatio;
}

void ONED_expandPDFStartStop(LineProbe& probe, PDFTrace& left, PDFTrace& right, Variant variant)
{
    refineRowEnds(probe, endOf(left, true), endOf(right, true), variant, -1);
    refineRowEnds(probe, endOf(left, false), endOf(right, false), variant, 1);
}

void ONED_expandPDFStartCompact(LineProbe& probe, PDFTrace& trace)
{
    // Turned at its very end, the pattern would stick out of the column.
    constexpr float kInset = 0.1f;

    const TQPointF column = trace.bottom.middle() - trace.top.middle();
    const TQPointF down = normalized(column);
    const TQPointF along = -perpendicular(down);
    const auto inset = [&](const Segment& end, TQPointF shift) {
        return turnedInto(along, {end.start + shift, end.end + shift});
    };
    trace.top = refineLoneEnd(probe, inset(trace.top, column * kInset), trace.side, along, -down);
    trace.bottom = refineLoneEnd(probe, inset(trace.bottom, -column * kInset), trace.side, along, down);
}

PDFTrace squared(PDFTrace trace)
{
    const TQPointF along = -perpendicular(normalized(trace.bottom.middle() - trace.top.middle()));
    trace.top = turnedInto(along, trace.top);
    trace.bottom = turnedInto(along, trace.bottom);
    return trace;
}

} // namespace skaldo::pdf417
