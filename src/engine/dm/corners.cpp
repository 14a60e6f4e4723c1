#include "engine/dm/corners.h"

#include "engine/dm/edges.h"
#include "engine/dm/transitions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace skaldo::dm {
namespace {

// In pixels.
constexpr float kStep = 0.5f;
constexpr float kMinEdgeLength = 20;

/** One bit for each edge of an outline. */
using EdgeSet = unsigned;
constexpr EdgeSet kAllEdges = 0xF;

struct Orientation {
    /** This edge and the next are the clock tracks. */
    std::size_t firstClockEdge;
    bool dotted;
};

/** An outline that clears the symbol but for the one edge that cuts across the clock corner. */
struct CutOutline {
    Quad corners;
    EdgeSet cuttingEdge;
};

TQPointF cornerAt(const Quad& outline, std::size_t index)
{
    return outline[index % outline.size()];
}

EdgeSet darkEdges(const BinaryView& image, const Quad& outline)
{
    EdgeSet edges = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (containsBlackPointAngled(image, outline[i], cornerAt(outline, i + 1)))
            edges |= 1U << i;
    }
    return edges;
}

bool hasShortEdge(const Quad& outline)
{
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (distanceF(outline[i], cornerAt(outline, i + 1)) < kMinEdgeLength)
            return true;
    }
    return false;
}

/** Blur rounds the corners off, so the extreme points of a larger symbol are first rebuilt from its edges. */
Quad withSharpCorners(const BinaryView& image, const Quad& points)
{
    constexpr float kOblongRatio = 1.3f;
    constexpr float kMinSide = 50; // pixels

    const float width = distanceF(points[0], points[1]);
    const float height = distanceF(points[1], points[2]);
    if ((kOblongRatio * width < height ? width : height) <= kMinSide)
        return points;
    const Quad inside = shrinkPointsM(points, 1);
    return expandEdgeByEdge(image, inside, kStep).value_or(inside);
}

/** The edges of a symbol that fills the image are rough and bent by more pixels than those of a small one. */
float searchStep(const Quad& outline)
{
    constexpr float kStepsPerSide = 320;
    return std::max(kStep, std::min(meanWidth(outline), meanHeight(outline)) / kStepsPerSide);
}

std::optional<CutOutline> growToSingleDarkEdge(const BinaryView& image, const Quad& outline)
{
    constexpr int kMaxMoves = 16;

    const auto grow = [&](float step, int moves) -> std::optional<CutOutline> {
        Quad grown = outline;
        for (int move = 0; move <= moves; ++move) {
            if (const EdgeSet dark = darkEdges(image, grown); std::has_single_bit(dark))
                return CutOutline{grown, dark};
            grown = shrinkPointsM(grown, -step);
        }
        return std::nullopt;
    };
    // A larger outline grows further and in longer steps. A longer step may pass from the edges around the light
    // corner module of small modules straight out of the symbol, so where it finds no single dark edge, the same
    // distance is tried again in steps no longer than for a small outline.
    const float step = searchStep(outline);
    if (auto cut = grow(step, kMaxMoves); cut || step <= kStep)
        return cut;
    return grow(kStep, toInt(std::ceil(kMaxMoves * step / kStep)));
}

/** The first orientation whose finder is solid, and the first whose finder is solid or dotted. */
BothWays<Orientation> findOrientations(const BinaryView& image, const Quad& outline)
{
    constexpr int kMinClockTransitions = 5;
    constexpr int kMaxSolidTransitions = 2;

    std::array<int, 4> counts{};
    for (std::size_t i = 0; i < outline.size(); ++i)
        counts[i] = transitionsBetweenF(image, outline[i], cornerAt(outline, i + 1));

    BothWays<Orientation> found;
    for (std::size_t edge = 0; edge < outline.size() && !found.solid; ++edge) {
        const auto count = [&](std::size_t offset) { return counts[(edge + offset) % counts.size()]; };
        if (std::min(count(0), count(1)) < kMinClockTransitions)
            continue;
        if (std::max(count(2), count(3)) <= kMaxSolidTransitions) {
            found.solid = Orientation{edge, false};
            found.solidOrDotted = found.solidOrDotted.value_or(*found.solid);
        } else if (!found.solidOrDotted && 2 * count(2) > 3 * count(0) && 2 * count(3) >= 3 * count(1)) {
            // A dotted finder has a dot in every module, the clock track opposite in every other.
            found.solidOrDotted = Orientation{edge, true};
        }
    }
    return found;
}

/** An orientation, and the outline that the clock corner is restored from. */
struct Oriented {
    Orientation orientation;
    CutOutline cut;
};

/**
 * Shrinks a copy of the outline into the outermost modules. The outline follows while its other edges stay clear. A
 * search that takes dotted finders stops at the first that it takes; one that does not may go on.
 */
BothWays<Oriented> shrinkToOrientation(const BinaryView& image, const CutOutline& start, bool wantsSolid,
                                       bool wantsDotted)
{
    constexpr int kMaxMoves = 40;

    const float step = searchStep(start.corners);
    CutOutline cut = start;
    Quad outline = cut.corners;
    bool following = true;
    BothWays<Oriented> found;
    for (int moves = 1; moves < kMaxMoves; ++moves) {
        outline = shrinkPointsM(outline, step);
        const EdgeSet dark = darkEdges(image, outline);
        following = following && dark == cut.cuttingEdge;
        if (following)
            cut.corners = outline;
        if (dark != kAllEdges)
            continue;
        const BothWays<Orientation> orientations = findOrientations(image, outline);
        if (wantsDotted && !found.solidOrDotted && orientations.solidOrDotted)
            found.solidOrDotted = Oriented{*orientations.solidOrDotted, cut};
        if (wantsSolid && !found.solid && orientations.solid)
            found.solid = Oriented{*orientations.solid, cut};
        if ((!wantsSolid || found.solid) && (!wantsDotted || found.solidOrDotted))
            break;
    }
    return found;
}

/** Slides the clock corner out along one clock edge until the other is clear, which takes about a module. */
std::optional<OrientedOutline> restoreClockCorner(const BinaryView& image, const std::optional<Oriented>& oriented)
{
    if (!oriented)
        return std::nullopt;
    const CutOutline& cut = oriented->cut;
    const Orientation& orientation = oriented->orientation;

    // The shortest clock track has 8 modules, one of which is still missing from this edge.
    constexpr float kMaxShareOfEdge = 1.0f / 5;

    Quad corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = cornerAt(cut.corners, orientation.firstClockEdge + i);

    const bool topEdgeCuts = cut.cuttingEdge == 1U << orientation.firstClockEdge;
    const TQPointF pivot = corners[topEdgeCuts ? kTopLeft : kBottomRight];
    const TQPointF rail = corners[kClockCorner] - corners[topEdgeCuts ? kBottomRight : kTopLeft];
    const TQPointF step = normalized(rail) * kStep;
    const float maxDistance = kMaxShareOfEdge * std::min(length(rail), kMaxLength);

    for (int moves = 1; static_cast<float>(moves) * kStep < maxDistance; ++moves) {
        corners[kClockCorner] += step;
        if (!containsBlackPointAngled(image, pivot, corners[kClockCorner]))
            return OrientedOutline{corners, std::max(static_cast<float>(moves) * kStep, 1.0f), orientation.dotted};
    }
    return std::nullopt;
}

/** The clock track's cut, from the extreme points; none where they outline no symbol. */
std::optional<CutOutline> cutOf(const BinaryView& image, const Quad& points)
{
    constexpr float kStartDepth = 2; // pixels

    if (hasShortEdge(points))
        return std::nullopt;
    return growToSingleDarkEdge(image, shrinkPointsM(withSharpCorners(image, points), kStartDepth));
}

} // namespace

std::optional<OrientedOutline> correctCorners(const BinaryView& image, const Quad& points, bool acceptDotted)
{
    const auto cut = cutOf(image, points);
    if (!cut)
        return std::nullopt;
    const BothWays<Oriented> oriented = shrinkToOrientation(image, *cut, !acceptDotted, acceptDotted);
    return restoreClockCorner(image, acceptDotted ? oriented.solidOrDotted : oriented.solid);
}

CornersBothWays correctCornersBothWays(const BinaryView& image, const Quad& points)
{
    const auto cut = cutOf(image, points);
    if (!cut)
        return {};
    const BothWays<Oriented> oriented = shrinkToOrientation(image, *cut, true, true);
    CornersBothWays corners{restoreClockCorner(image, oriented.solid)};
    const bool same =
        oriented.solid && oriented.solidOrDotted &&
        oriented.solid->orientation.firstClockEdge == oriented.solidOrDotted->orientation.firstClockEdge &&
        !oriented.solidOrDotted->orientation.dotted &&
        oriented.solid->cut.corners == oriented.solidOrDotted->cut.corners &&
        oriented.solid->cut.cuttingEdge == oriented.solidOrDotted->cut.cuttingEdge;
    corners.solidOrDotted = same ? corners.solid : restoreClockCorner(image, oriented.solidOrDotted);
    return corners;
}

} // namespace skaldo::dm
