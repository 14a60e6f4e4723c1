/*
 * Keeps the table of dots around the seed and derives average steps from it. Dots enter through
 * set, which widens occupied_ with them, so cells beyond that box are empty. Clearing and
 * averaging rely on this and look no further than the box.
 */
#include "engine/dotcode/grid.h"

#include <algorithm>
#include <cassert>

namespace skaldo::dotcode {
namespace {

/** The image distance of one move, which goes a row down and a column to either side. */
std::optional<TQPointF> averageStep(const DotGrid& grid, PointI move)
{
    constexpr int kMinMoves = 3;

    const SpanBox& area = grid.occupied();
    std::optional<TQPointF> step;
    int mostMoves = kMinMoves;
    // The starting columns reach past both sides by the number of rows, so that diagonals entering
    // the box through a side are walked too.
    for (int column = area.first.x - area.rows(); column <= area.last.x + area.rows(); ++column) {
        std::optional<PointI> first;
        PointI last;
        for (PointI p{column, area.first.y}; p.y <= area.last.y; p = p + move) {
            if (area.contains(p) && grid.isStrong(p)) {
                first = first.value_or(p);
                last = p;
            }
        }
        // One move is one row, so rows 68 to 72 make 4 moves, and centres {20, 20} apart give the
        // step {5, 5}. Among equal lengths the last column wins.
        if (first && last.y - first->y >= mostMoves) {
            mostMoves = last.y - first->y;
            step = (grid[last].center - grid[*first].center) / static_cast<float>(mostMoves);
        }
    }
    return step;
}

} // namespace

void DotGrid::set(PointI p, const Cell& cell)
{
    assert(kUsable.contains(p));
    cells_[p.y * kSide + p.x] = cell;
    occupied_.include(p);
}

void DotGrid::clear()
{
    // This spares the seed cell, which is why it is emptied separately.
    clearOutside(SpanBox(kSeed));
    set(kSeed, {});
}

void DotGrid::clearOutside(const SpanBox& kept)
{
    for (int y = occupied_.first.y; y <= occupied_.last.y; ++y) {
        for (int x = occupied_.first.x; x <= occupied_.last.x; ++x) {
            if (!kept.contains({x, y}))
                cells_[y * kSide + x] = {};
        }
    }
    occupied_ = kept;
}

std::optional<PointI> DotGrid::findClosestValidCell(PointI around, int maxRing, Strength least,
                                                    const SpanBox& area) const
{
    // The area comes first, since a ring may run past the table.
    const auto isValid = [&](PointI p) { return area.contains(p) && (*this)[p].strength >= least; };
    for (int ring = 1; ring <= maxRing; ++ring) {
        if (const auto cell = findOnRing(around, ring, isValid))
            return cell;
    }
    return std::nullopt;
}

std::optional<GridSteps> DCCalculateAverageGridStepsFromScannedMatrix(const DotGrid& grid)
{
    const auto downRight = averageStep(grid, {1, 1});
    const auto downLeft = averageStep(grid, {-1, 1});
    if (!downRight || !downLeft)
        return std::nullopt;
    // Down left reversed is up right: {-5, 5} becomes {5, -5}.
    return GridSteps{.down = *downRight, .up = -*downLeft};
}

} // namespace skaldo::dotcode
