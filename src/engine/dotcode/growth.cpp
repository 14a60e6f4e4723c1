/*
 * Finds the dots of a symbol by stepping from known ones. DCFillMatrix visits ring after ring
 * around the seed, predicts each position from a nearby strong dot and measures there; a strong
 * result becomes an anchor for later positions and may refine the steps. DCRescanMatrix tries the
 * empty positions of such a grid with fixed steps and can fall back on colour alone. Both need a
 * strong dot to start from, because findAnchor accepts no other.
 */
#include "engine/dotcode/growth.h"

#include <optional>

namespace skaldo::dotcode {
namespace {

constexpr int kMaxAnchorDistance = 5; // cells
constexpr int kMaxGrowth = 4;         // cells beyond the strong dots so far
constexpr int kMinSpan = 5;           // cells
constexpr float kReach = 3;           // dot sizes
/** This close to the seed, the steps are still rough. */
constexpr int kLastLenientRing = 6;

std::optional<PointI> findAnchor(const DotGrid& grid, PointI position)
{
    // No dot lies outside the occupied box, so farther out none of the rings searched below could
    // hold an anchor.
    if (!grid.occupied().grown(kMaxAnchorDistance).contains(position))
        return std::nullopt;
    return grid.findClosestValidCell(position, kMaxAnchorDistance, Strength::Strong, grid.occupied());
}

TQPointF predict(const DotGrid& grid, PointI position, PointI anchor, const GridSteps& steps)
{
    // An offset of {2, 0} adds one step down and one step up: the rows cancel and two columns
    // remain.
    return grid[anchor].center + steps.across(position - anchor);
}

std::optional<TQPointF> locateOnePixelOff(const BinaryView& view, TQPointF predicted, float reach, Color color)
{
    for (const TQPointF offset : {TQPointF{-1, -1}, TQPointF{1, -1}, TQPointF{-1, 1}, TQPointF{1, 1}}) {
        if (const auto center = locateDot(view, predicted + offset, reach, color))
            return center;
    }
    return std::nullopt;
}

/** Moves the step halfway towards what each strong neighbour on its diagonal shows. */
void refineStep(TQPointF& step, PointI move, const DotGrid& grid, PointI position)
{
    // The lower neighbour first.
    for (const int sign : {move.y, -move.y}) {
        // The sign turns the difference back into the direction of the step. From {10, 10}, a
        // lower neighbour showing {12, 10} gives {11, 10}, then an upper one showing {11, 12}
        // gives {11, 11}; the upper one weighs more for coming last.
        if (const PointI neighbor = position + move * sign; grid.isStrong(neighbor))
            step = midpoint(step, (grid[neighbor].center - grid[position].center) * static_cast<float>(sign));
    }
}

/** Only a strong dot says where it is; a weak one is taken to be where it was expected. */
Cell measureCell(const BinaryView& view, TQPointF predicted, const Dot& seed, bool lenient)
{
    auto center = locateDot(view, predicted, kReach * seed.size, seed.color);
    if (!center && lenient)
        center = locateOnePixelOff(view, predicted, kReach * seed.size, seed.color);
    if (!center)
        return {};

    const Dot dot = confirmDot(view, *center);
    return {dot.strength == Strength::Strong ? dot.center : predicted, dot.size, dot.strength};
}

// Unlike measureCell, this keeps the measured centre of a weak dot. A spot at the prediction that
// is graded None falls through to the colour test and becomes Weak; one found a pixel off is
// returned as graded, and the caller drops None.
Cell remeasureCell(const BinaryView& view, TQPointF predicted, float reach, Color color)
{
    if (const auto center = locateDot(view, predicted, reach, color)) {
        if (const Dot dot = confirmDot(view, *center); dot.strength != Strength::None)
            return {dot.center, dot.size, dot.strength};
    } else if (const auto nearby = locateOnePixelOff(view, predicted, reach, color)) {
        const Dot dot = confirmDot(view, *nearby);
        return {dot.center, dot.size, dot.strength};
    }

    // Dots that have run together have no shape, only their colour.
    return {predicted, kMinDotSize, view.sample(predicted) == color ? Strength::Weak : Strength::None};
}

} // namespace

bool DCFillMatrix(DotGrid& grid, const BinaryView& view, const Dot& seed, GridSteps steps, StepQuality quality)
{
    grid.clear();
    grid.set(DotGrid::kSeed, {seed.center, seed.size, seed.strength});
    // Kept apart from occupied(), which weak dots widen too: growth may go further only from
    // strong ones.
    SpanBox strong(DotGrid::kSeed);

    const auto visit = [&](PointI position, int ring) {
        if (!DotGrid::isDotPosition(position) || !strong.grown(kMaxGrowth).contains(position))
            return;
        const auto anchor = findAnchor(grid, position);
        if (!anchor)
            return;

        const Cell cell = measureCell(view, predict(grid, position, *anchor, steps), seed, ring <= kLastLenientRing);
        if (cell.strength != Strength::None)
            grid.set(position, cell);
        if (cell.strength != Strength::Strong)
            return;

        strong.include(position);
        // The steps are this call's own copy, so a refinement reaches later positions but not the
        // caller.
        if (quality == StepQuality::Rough) {
            refineStep(steps.down, {1, 1}, grid, position);
            refineStep(steps.up, {1, -1}, grid, position);
        }
    };

    for (int ring = 1; ring <= DotGrid::kUsable.span().x / 2; ++ring) {
        findOnRing(DotGrid::kSeed, ring, [&](PointI position) {
            visit(position, ring);
            // A true answer would end the ring at this position.
            return false;
        });
    }
    return strong.span().x >= kMinSpan && strong.span().y >= kMinSpan;
}

void DCRescanMatrix(DotGrid& grid, const BinaryView& view, const GridSteps& steps, const SpanBox& area, Color color)
{
    const auto revisit = [&](int index) {
        // With 7 columns, index 9 is column 2 of row 1.
        const PointI position = area.first + PointI{index % area.columns(), index / area.columns()};
        if (!DotGrid::isDotPosition(position) || grid.hasDot(position))
            return;
        const auto anchor = findAnchor(grid, position);
        if (!anchor)
            return;

        const TQPointF predicted = predict(grid, position, *anchor, steps);
        if (const Cell cell = remeasureCell(view, predicted, kReach * grid[*anchor].size, color);
            cell.strength != Strength::None)
            grid.set(position, cell);
    };

    const int count = area.columns() * area.rows();
    for (int index = 0; index < count; ++index)
        revisit(index);
    // A strong dot found late in the first pass can anchor positions that come before it; going
    // backwards reaches those, and lets new dots anchor the next ones in turn.
    for (int index = count - 1; index >= 0; --index)
        revisit(index);
}

} // namespace skaldo::dotcode
