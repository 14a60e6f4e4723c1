#include "engine/pdf417/trace.h"

#include "engine/oned/widths.h"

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

/** Outwards is -1 at the top and 1 at the bottom. */
void refineRowEnds(LineProbe& probe, Segment& left, Segment& right, Variant variant, float outwards)
{
    const TQPointF along = normalized(right.middle() - left.middle());
    const TQPointF step = perpendicular(along) * outwards;
    const TQPointF extension =
        along * (variant == Variant::Micro ? kFineRowAddressExtension * left.length()
                                           : guardExtension(std::max(left.length(), right.length())));
    left = ONED_searchPDFStart(probe, turnedInto(along, left), {variant, Side::Left, step, extension}).extent;
    right = ONED_searchPDFStart(probe, turnedInto(along, right), {variant, Side::Right, step, extension}).extent;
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
                                     Variant variant)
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
        if (trace && (!longest || (*trace).*measure > (*longest).*measure + alike))
            longest = trace;
    }
    return longest;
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
    refineRowEnds(probe, left.top, right.top, variant, -1);
    refineRowEnds(probe, left.bottom, right.bottom, variant, 1);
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
