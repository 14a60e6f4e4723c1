/*
 * Moves a rough outline onto the symbol's dark edge, finds how far inside that edge the clock
 * tracks run, and traces both tracks to get their module centres. Each stage works from the quad
 * of the one before, so an error in the outer boundary carries into the inner ring and the tracks.
 * When a stage finds nothing, a fallback stands in for it, and the final checks decide whether the
 * grid counts as sized.
 */
#include "engine/dm/grid_fit.h"

#include "engine/dm/edges.h"
#include "engine/dm/transitions.h"
#include "engine/dm/versions.h"

#include <algorithm>
#include <span>

namespace skaldo::dm {
namespace {

/** Lays the outline on the symbol's edges, to a pixel and then to a quarter of one. */
Quad fitBoundary(const BinaryView& image, const OrientedOutline& outline, FitPurpose purpose)
{
    constexpr float kCoarseStep = 1;
    constexpr float kFineStep = 0.25f;

    // Starting inside the symbol lets the edges grow outward until they clear the dark. With
    // modules of 6 pixels the start lies 6 pixels in, or 2 for a dotted finder.
    const float depth = outline.dotted ? outline.moduleSize / 3 : outline.moduleSize;
    const Quad coarse = expandPoints(image, shrinkPointsM(outline.corners, depth), 2 * outline.moduleSize, kCoarseStep)
                            .value_or(outline.corners);
    const Quad inside = shrinkPointsM(coarse, kCoarseStep);
    return expandPoints(image, inside, 2 * kCoarseStep, kFineStep)
        .value_or(purpose == FitPurpose::Sampling ? coarse : inside);
}

/** The number of modules that the clock tracks along this ring stand for; 0 when it is not the rim of a symbol. */
int modulesWithin(const BinaryView& image, const Quad& ring, bool needsSolidEdge)
{
    // One broken finder edge is tolerated; the ring is refused only when both show transitions.
    if (needsSolidEdge && transitionsBetweenF(image, ring[kTopLeft], ring[kFinderCorner]) > 0 &&
        transitionsBetweenF(image, ring[kBottomRight], ring[kFinderCorner]) > 0)
        return 0;
    // A track of 10 alternating modules changes colour 9 times, hence the added one.
    const int columns = transitionsBetweenF(image, ring[kTopLeft], ring[kClockCorner]) + 1;
    const int rows = transitionsBetweenF(image, ring[kBottomRight], ring[kClockCorner]) + 1;
    return isSymbolSize(columns, rows) ? columns * rows : 0;
}

/** The middle of the depths below the boundary, in pixels, at which the clock tracks show the largest symbol. */
std::optional<float> searchTrackDepth(const BinaryView& image, const Quad& boundary, const OrientedOutline& outline,
                                      FitPurpose purpose)
{
    constexpr float kStepsPerModule = 8;
    constexpr float kMinStep = 0.25f;

    const float maxDepth = (purpose == FitPurpose::Search ? 3.0f : 2.0f) * outline.moduleSize;
    const float step = std::max(outline.moduleSize / kStepsPerModule, kMinStep);
    const bool needsSolidEdge = purpose == FitPurpose::Search || !outline.dotted;

    int mostModules = 0;
    float first = 0;
    float last = 0;
    for (int i = 1, steps = toInt(std::ceil(maxDepth / step)); i <= steps; ++i) {
        const float depth = static_cast<float>(i) * step;
        const int modules = modulesWithin(image, shrinkPointsM(boundary, depth), needsSolidEdge);
        if (modules > mostModules) {
            mostModules = modules;
            first = depth;
        }
        // Also runs for the depth that has just set a new maximum, so first and last start out
        // equal. With modules of 6 pixels, a best count seen from depth 1.5 to 4.5 gives 3, the
        // middle of the outermost ring.
        if (modules == mostModules)
            last = depth;
    }
    if (mostModules == 0)
        return std::nullopt;
    return (first + last) / 2;
}

float assumedTrackDepth(float moduleSize)
{
    // The two formulas meet at 2 pixels, where both give 1.5, so the depth does not jump there.
    return moduleSize < 2 ? 0.75f * moduleSize : 0.5f * moduleSize + 0.5f;
}

/** Leaves the last centre out, which is not measured. */
bool isEvenlySpaced(std::span<const TQPointF> track)
{
    constexpr float kMaxSpacingRatio = 3;

    float smallest = kMaxLength;
    float largest = 0;
    // Tracks of fewer than three centres have no spacing to compare and pass. Otherwise, a
    // smallest spacing of 4 pixels allows a largest of 12.
    for (std::size_t i = 1; i + 1 < track.size(); ++i) {
        const float spacing = distanceF(track[i - 1], track[i]);
        smallest = std::min(smallest, spacing);
        largest = std::max(largest, spacing);
    }
    return largest <= kMaxSpacingRatio * smallest;
}

} // namespace

GridFit fitGrid(const BinaryView& image, const OrientedOutline& outline, FitPurpose purpose,
                const DMSearchParams& params)
{
    const Quad outer = fitBoundary(image, outline, purpose);
    const auto depth = params.searchesInward ? searchTrackDepth(image, outer, outline, purpose) : std::nullopt;
    const Quad inner = shrinkPointsM(outer, depth.value_or(assumedTrackDepth(outline.moduleSize)));

    GridFit fit{outer, inner, traceClockTrack(image, inner[kTopLeft], inner[kClockCorner]),
                traceClockTrack(image, inner[kBottomRight], inner[kClockCorner])};
    // Returning without tracks is what makes isSized() false, while the two quads stay usable.
    if (!isSymbolSize(fit.columns(), fit.rows()) || !isEvenlySpaced(fit.topTrack) || !isEvenlySpaced(fit.rightTrack))
        return {outer, inner};
    return fit;
}

} // namespace skaldo::dm
