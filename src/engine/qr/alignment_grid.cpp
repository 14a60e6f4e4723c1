/*
 * Locates a symbol's alignment patterns and derives mappings from the module grid to the image,
 * based on them or on the finders alone. findAlignmentPatterns starts from the parallelogram
 * mapping of createTransform and fills the grid slot by slot, with earlier hits feeding the
 * predictions for later slots. The lookups at the end work on such a grid: one picks four found
 * patterns for a cell, the other steps from a slot to a found neighbour. Slots index the lattice
 * of patterns, whereas grid points count modules.
 */
#include "engine/qr/alignment_grid.h"

#include "engine/qr/alignment_pattern.h"

#include <limits>

namespace skaldo::qr {
namespace {

constexpr float kFinderRadius = kFinderSize / 2.0f;

/** From grid to image, given a fourth point on the diagonal, so many modules in from the bottom right. */
TQPerspectiveTransform transformWithCorner(const Finders& finders, TQPointF corner, float inset, int dimension)
{
    // Both corner lists below must run in the same order: top left, top right, bottom right,
    // bottom left. With a dimension of 25, near is 3.5 and far is 21.5.
    const float near = kFinderRadius;
    const float far = static_cast<float>(dimension) - kFinderRadius;
    const float fourth = static_cast<float>(dimension) - inset;
    return quadrilateralToQuadrilateral(
        {{{near, near}, {far, near}, {fourth, fourth}, {near, far}}},
        {finders.topLeft.center, finders.topRight.center, corner, finders.bottomLeft.center});
}

/** Continues the line through the two nearest patterns found before the slot, in its row or in its column. */
std::optional<TQPointF> extrapolate(const AlignmentGrid& grid, PointI slot, PointI axis, float QRPattern::*pitch)
{
    // Steps at least once, so the starting slot itself is not the answer, and ends up off the grid
    // if nothing is found.
    const auto foundBefore = [&](PointI p) {
        do
            p = p - axis;
        while (grid.contains(p) && !grid[p]);
        return p;
    };
    const PointI nearSlot = foundBefore(slot);
    const PointI farSlot = foundBefore(nearSlot);
    // One test covers both slots: if nearSlot is already off the grid, the search from it only
    // steps further off.
    if (!grid.contains(farSlot))
        return std::nullopt;

    const QRPattern& near = *grid[nearSlot];
    const QRPattern& far = *grid[farSlot];
    const TQPointF gap = near.center - far.center;
    if (dot(gap, gap) < 1)
        return std::nullopt;
    // Gaps in the lattice can differ. With lines at 6, 34 and 60, the step to 60 is 26 / 28 of the
    // one before it.
    const float gaps = distanceF(grid.gridPoint(slot), grid.gridPoint(nearSlot)) /
                       distanceF(grid.gridPoint(nearSlot), grid.gridPoint(farSlot));
    // The spacing is assumed to go on changing at the rate seen between the two patterns. A pitch
    // of 0 stands for one that could not be measured, and then the gap is kept as it is.
    const float growth = near.*pitch > 0 && far.*pitch > 0 ? near.*pitch / far.*pitch : 1;
    return near.center + gap * gaps * growth;
}

int areaOf(const RectI& rect)
{
    return rect.width * rect.height;
}

/** Calls the function with each rectangle that has a found pattern at all four corners. */
template <typename Function>
void forEachCompleteRect(const AlignmentGrid& grid, Function function)
{
    // Left, top, right and bottom are slots, so the width and height passed on count the cells
    // between them.
    for (int left = 0; left < grid.size(); ++left) {
        for (int top = 0; top < grid.size(); ++top) {
            for (int right = left + 1; right < grid.size(); ++right) {
                for (int bottom = top + 1; bottom < grid.size(); ++bottom) {
                    if (grid[{left, top}] && grid[{right, top}] && grid[{right, bottom}] && grid[{left, bottom}])
                        function(RectI{left, top, right - left, bottom - top});
                }
            }
        }
    }
}

/** The sum of the distances between corresponding corners. */
float displacement(const RectI& rect, PointI cell)
{
    // right() and bottom() are slots, and the cell's own far corner is one slot on, hence the - 1.
    // For cell (1, 1) and a rectangle two cells wide from (0, 1), both left corners are off by 1,
    // which makes 2.
    float sum = 0;
    for (const int dx : {rect.left - cell.x, rect.right() - cell.x - 1}) {
        for (const int dy : {rect.top - cell.y, rect.bottom() - cell.y - 1})
            sum += length(toPointF({dx, dy}));
    }
    return sum;
}

} // namespace

std::vector<TQPointF> AlignmentGrid::foundCenters() const
{
    std::vector<TQPointF> centers;
    for (PointI slot; slot.x < size(); ++slot.x) {
        for (slot.y = 0; slot.y < size(); ++slot.y) {
            if ((*this)[slot] && !isOnFinder(slot))
                centers.push_back((*this)[slot]->center);
        }
    }
    return centers;
}

TQPerspectiveTransform createTransform(const Finders& finders, const std::optional<QRPattern>& bottomRight,
                                       int dimension)
{
    if (bottomRight)
        return transformWithCorner(finders, bottomRight->center, kFinderSize - kHalfCell.x, dimension);
    return transformWithCorner(finders, finders.topRight.center + finders.leftEdge(), kFinderRadius, dimension);
}

TQPerspectiveTransform createForeshortenedTransform(const Finders& finders, int dimension)
{
    // Along a receding edge, the module size falls with the square of the depth.
    const float rightDepth = std::sqrt(finders.topLeft.sizeAlongTop / finders.topRight.sizeAlongTop);
    const float bottomDepth = std::sqrt(finders.topLeft.sizeAlongLeft / finders.bottomLeft.sizeAlongLeft);
    // This is the fourth corner of a square in perspective, relative to the top left. Depths of 1
    // and 1 give the plain parallelogram. If the modules shrink from 4 to 1 along the top,
    // rightDepth is 2, and with a bottomDepth of 1 the right edge comes out half as long as the
    // left.
    const TQPointF diagonal =
        (finders.topEdge() * rightDepth + finders.leftEdge() * bottomDepth) / (rightDepth + bottomDepth - 1);
    return transformWithCorner(finders, finders.topLeft.center + diagonal, kFinderRadius, dimension);
}

AlignmentGrid findAlignmentPatterns(const QRImage& image, const Finders& finders, Version version,
                                    std::span<const int> thresholds)
{
    // Modules around a prediction from other patterns, and around one from the finders alone.
    constexpr float kNarrowReach = 6;
    constexpr float kWideReach = 10;

    AlignmentGrid grid(version);
    const TQPerspectiveTransform toImage = createTransform(finders, std::nullopt, version.dimension());
    const auto span = static_cast<float>(version.dimension() - kFinderSize);
    const ModuleShape module{finders.moduleSize(), finders.topEdge() / span, finders.leftEdge() / span};
    // The order matters: going row by row from the left, the slots to the left and above are
    // settled before extrapolate looks back at them.
    for (PointI slot; slot.y < grid.size(); ++slot.y) {
        for (slot.x = 0; slot.x < grid.size(); ++slot.x) {
            const TQPointF nominal = toImage(grid.gridPoint(slot));
            if (grid.isOnFinder(slot)) {
                grid[slot] = finderAt(finders, slot);
                // The slot lies on the finder but not at its centre, so the finder lends only its
                // sizes. Its own centre would skew any extrapolation from this slot.
                grid[slot]->center = nominal;
                continue;
            }

            auto predicted = extrapolate(grid, slot, {1, 0}, &QRPattern::sizeAlongTop);
            if (!predicted)
                predicted = extrapolate(grid, slot, {0, 1}, &QRPattern::sizeAlongLeft);
            const auto found = findAlignmentInRegion(image, module, predicted.value_or(nominal),
                                                     predicted ? kNarrowReach : kWideReach, thresholds);
            if (!found)
                continue;

            const auto sizeAlong = [&](TQPointF edge) {
                // Measured at the threshold that revealed the pattern, since another might not
                // show it. The 0 tells extrapolate to ignore this size.
                return getAlignModuleSize(image.withThreshold(found->threshold), found->pattern.center, edge)
                    .value_or(0);
            };
            grid[slot] = {found->pattern.center, found->pattern.moduleSize, sizeAlong(finders.topEdge()),
                          sizeAlong(finders.leftEdge())};
        }
    }
    return grid;
}

std::optional<RectI> findClosestRect(const AlignmentGrid& grid, PointI cell)
{
    constexpr int kMaxAreaGrowth = 4;

    // The cell is named by its top left slot and must have neighbours to the right and below, as
    // indexing does not check bounds.
    if (grid[cell] && grid[cell + PointI{1, 0}] && grid[cell + PointI{1, 1}] && grid[cell + PointI{0, 1}])
        return RectI{cell.x, cell.y, 1, 1};

    std::optional<RectI> best;
    // The smallest complete rectangle around the cell sets the scale for the second pass. There
    // may be none.
    forEachCompleteRect(grid, [&](const RectI& rect) {
        if (rect.contains(cell) && (!best || areaOf(rect) < areaOf(*best)))
            best = rect;
    });

    // The second pass also admits rectangles that do not contain the cell, if their corners lie
    // closer to its own. The area limit is taken from the current best, so it moves with each new
    // pick.
    float leastDisplacement = std::numeric_limits<float>::max();
    forEachCompleteRect(grid, [&](const RectI& rect) {
        if ((!best || areaOf(rect) <= kMaxAreaGrowth * areaOf(*best)) && displacement(rect, cell) < leastDisplacement) {
            leastDisplacement = displacement(rect, cell);
            best = rect;
        }
    });
    return best;
}

std::optional<PointI> findNextAlign(const AlignmentGrid& grid, PointI slot, PointI step)
{
    // From slot (2, 2) with step (1, 1), this tries (3, 2) and then (3, 3). Bounds are tested
    // before the grid is indexed.
    for (const PointI next : {slot + PointI{step.x, 0}, slot + step}) {
        if (grid.contains(next) && grid[next])
            return next;
    }
    return std::nullopt;
}

} // namespace skaldo::qr
