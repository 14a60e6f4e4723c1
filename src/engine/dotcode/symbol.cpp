#include "engine/dotcode/symbol.h"

#include "engine/dotcode/crop.h"
#include "engine/dotcode/growth.h"
#include "engine/geometry/perspective.h"

#include <algorithm>
#include <utility>

namespace skaldo::dotcode {
namespace {

constexpr int kRefillEffort = 1;
constexpr int kRescanEffort = 2;

bool isConvex(const Quad& quad)
{
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const TQPointF corner = quad[(i + 1) % quad.size()];
        if (cross(corner - quad[i], quad[(i + 2) % quad.size()] - corner) <= 0)
            return false;
    }
    return true;
}

/** A corner need not hold a dot, so it is placed by the dots nearest to the four. */
Quad outlineOf(const DotGrid& grid, const SpanBox& bounds, const GridSteps& steps)
{
    constexpr int kMaxRing = 15;

    const std::array<PointI, 4> corners{
        {bounds.first, {bounds.last.x, bounds.first.y}, bounds.last, {bounds.first.x, bounds.last.y}}};
    Quad cornerCells;
    Quad dotCells;
    Quad dots;
    Quad stepped;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const PointI cell =
            grid.findClosestValidCell(corners[i], kMaxRing, Strength::Weak, bounds).value_or(DotGrid::kSeed);
        cornerCells[i] = toPointF(corners[i]);
        dotCells[i] = toPointF(cell);
        dots[i] = grid[cell].center;
        stepped[i] = dots[i] + steps.across(corners[i] - cell);
    }
    return isConvex(dotCells) && isConvex(dots) ? quadrilateralToQuadrilateral(dotCells, dots)(cornerCells) : stepped;
}

/** Whether the seed's nearest diagonal neighbours, and all like them, are mostly missing. */
bool skipsEveryOtherRow(const DotGrid& grid)
{
    constexpr int kMinImbalance = 2;

    const SpanBox& area = grid.occupied();
    std::array<int, 2> dotsByParity{};
    for (int y = area.first.y; y <= area.last.y; ++y) {
        for (int x = area.first.x; x <= area.last.x; ++x)
            dotsByParity[(y + DotGrid::kSeed.y) % 2] += grid.hasDot({x, y});
    }
    return dotsByParity[0] > kMinImbalance * dotsByParity[1];
}

/** A long symbol is taken to have all its width already, and may only grow in length. */
SpanBox rescanArea(const SpanBox& bounds)
{
    constexpr SpanBox kAll = DotGrid::kUsable;
    if (2 * bounds.rows() <= bounds.span().x)
        return {{kAll.first.x, bounds.first.y}, {kAll.last.x, bounds.last.y}};
    if (2 * bounds.columns() <= bounds.span().y)
        return {{bounds.first.x, kAll.first.y}, {bounds.last.x, kAll.last.y}};
    return kAll;
}

/** Keeps the reading that needed the least correction. */
class Readings {
public:
    /** Reads the grid and then crops it. True when another look at the image may do better. */
    bool add(DotGrid& grid, const GridSteps& steps)
    {
        const Crop crop = DCCropMatrix(grid);
        read(grid, crop.tight, steps);
        if (crop.loose != crop.tight)
            read(grid, crop.loose, steps);
        grid.clearOutside(crop.loose);

        const bool isFlawless = best_ && best_->corrections.total == 0;
        return !isFlawless && std::min(crop.loose.columns(), crop.loose.rows()) >= kMinSide;
    }

    std::optional<DecodedSymbol> takeBest() { return std::move(best_); }

private:
    void read(const DotGrid& grid, const SpanBox& bounds, const GridSteps& steps)
    {
        const auto codewords = DCgetCodewords(grid, bounds);
        if (!codewords || (best_ && best_->corrections.total < codewords->corrections.total))
            return;
        if (auto message = DC_decode(codewords->data)) {
            best_ = {std::move(*message), outlineOf(grid, bounds, steps), bounds.columns(), bounds.rows(),
                     codewords->corrections};
        }
    }

    std::optional<DecodedSymbol> best_;
};

/** Reads the grid as it is filled, then takes as many closer looks as the effort allows and the damage calls for. */
std::optional<DecodedSymbol> readAndRefine(DotGrid& grid, const BinaryView& view, const Dot& seed,
                                           const GridSteps& roughSteps, int effort)
{
    Readings readings;
    if (!readings.add(grid, roughSteps) || effort < kRefillEffort)
        return readings.takeBest();

    auto steps = DCCalculateAverageGridStepsFromScannedMatrix(grid);
    if (!steps)
        return readings.takeBest();
    DCFillMatrix(grid, view, seed, *steps, StepQuality::Averaged);
    if (!readings.add(grid, *steps) || effort < kRescanEffort)
        return readings.takeBest();

    steps = DCCalculateAverageGridStepsFromScannedMatrix(grid);
    if (steps) {
        DCRescanMatrix(grid, view, *steps, rescanArea(grid.occupied()), seed.color);
        readings.add(grid, *steps);
    }
    return readings.takeBest();
}

} // namespace

std::optional<DecodedSymbol> readSymbol(DotGrid& grid, const BinaryView& view, const Dot& seed,
                                        const GridSteps& roughSteps, int effort)
{
    const bool filled = DCFillMatrix(grid, view, seed, roughSteps, StepQuality::Rough);
    const bool mayBeTurned = skipsEveryOtherRow(grid);
    auto symbol = filled ? readAndRefine(grid, view, seed, roughSteps, effort) : std::nullopt;
    if (symbol || !mayBeTurned)
        return symbol;

    // The spectrum hides waves along the axes. Of a symbol turned by 45 degrees it shows the rows and columns, and the
    // steps sought are their diagonals.
    const GridSteps diagonals{.down = roughSteps.down + roughSteps.up, .up = roughSteps.up - roughSteps.down};
    if (!DCFillMatrix(grid, view, seed, diagonals, StepQuality::Rough))
        return std::nullopt;
    return readAndRefine(grid, view, seed, diagonals, effort);
}

} // namespace skaldo::dotcode
