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

std::optional<Orientation> findOrientation(const BinaryView& image, const Quad& outline, bool acceptDotted)
{
    constexpr int kMinClockTransitions = 5;
    constexpr int kMaxSolidTransitions = 2;

    std::array<int, 4> counts{};
    for (std::size_t i = 0; i < outline.size(); ++i)
        counts[i] = transitionsBetweenF(image, outline[i], cornerAt(outline, i + 1));

    for (std::size_t edge = 0; edge < outline.size(); ++edge) {
        const auto count = [&](std::size_t offset) { return counts[(edge + offset) % counts.size()]; };
        if (std::min(count(0), count(1)) < kMinClockTransitions)
            continue;
        if (std::max(count(2), count(3)) <= kMaxSolidTransitions)
            return Orientation{edge, false};
        // A dotted finder has a dot in every module, the clock track opposite in every other.
        if (acceptDotted && 2 * count(2) > 3 * count(0) && 2 * count(3) >= 3 * count(1))
            return Orientation{edge, true};
    }
    return std::nullopt;
}

/** Shrinks a copy of the outline into the outermost modules. The outline follows while its other edges stay clear. */
std::optional<Orientation> shrinkToOrientation(const BinaryView& image, CutOutline& cut, bool acceptDotted)
{
    constexpr int kMaxMoves = 40;

    const float step = searchStep(cut.corners);
    Quad outline = cut.corners;
    bool following = true;
    for (int moves = 1; moves < kMaxMoves; ++moves) {
        outline = shrinkPointsM(outline, step);
        const EdgeSet dark = darkEdges(image, outline);
        following = following && dark == cut.cuttingEdge;
        if (following)
            cut.corners = outline;
        if (dark != kAllEdges)
            continue;
        if (const auto orientation = findOrientation(image, outline, acceptDotted))
            return orientation;
    }
    return std::nullopt;
}

/** Slides the clock corner out along one clock edge until the other is clear, which takes about a module. */
std::optional<OrientedOutline> restoreClockCorner(const BinaryView& image, const CutOutline& cut,
                                                  const Orientation& orientation)
{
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

} // namespace

std::optional<OrientedOutline> correctCorners(const BinaryView& image, const Quad& points, bool acceptDotted)
{
    constexpr float kStartDepth = 2; // pixels

    if (hasShortEdge(points))
        return std::nullopt;

    auto cut = growToSingleDarkEdge(image, shrinkPointsM(withSharpCorners(image, points), kStartDepth));
    if (!cut)
        return std::nullopt;

    const auto orientation = shrinkToOrientation(image, *cut, acceptDotted);
    if (!orientation)
        return std::nullopt;

    return restoreClockCorner(image, *cut, *orientation);
}

} // namespace skaldo::dm
