/*
 * Samples the grey level at the centre of each module of a symbol. For a larger symbol the grid is
 * split into cells between alignment patterns, and each cell goes through a transform fitted to
 * the nearest usable patterns, or through the overall one if there are none. trackTimingPatterns
 * runs beforehand and measures where columns and rows really lie; its result bends the sampling
 * positions inside the cells. Without alignment slots the whole grid goes through a single
 * transform.
 */
#include "engine/qr/grid_sampler.h"

#include "engine/image/pixel.h"

#include <vector>

namespace skaldo::qr {
namespace {

/** White close to the image's edge, and black on and beyond it. */
std::uint8_t sampleModule(const GrayView& image, TQPointF p)
{
    constexpr int kBorder = 2;

    if (!isInterior(image, p))
        return kBlack;
    if (!RectI{kBorder, kBorder, image.width() - 2 * kBorder, image.height() - 2 * kBorder}.contains(toPointI(p)))
        return kWhite;
    return static_cast<std::uint8_t>(interpolate(image, p.x, p.y));
}

/** The track of the first threshold at which the most finders can be measured. */
std::optional<TrackedModules> trackEdge(const GrayView& image, TQPointF from, TQPointF to, int dimension, Effort effort)
{
    const auto findersOf = [](const TrackedModules& track) {
        // The ends of a track stand for the finders at the two ends of the edge, so this gives 0,
        // 1 or 2.
        return track.front().has_value() + track.back().has_value();
    };

    std::optional<TrackedModules> best;
    for (const int threshold : effort.measuringThresholds()) {
        auto track = getTrackingPoints(image, from, to, threshold, dimension - 2 * kFinderSize, effort.trackingLines());
        // Only a strictly better track replaces the best, so a tie keeps the earlier threshold.
        // Two measured finders cannot be bettered, which ends the search below.
        if (track && (!best || findersOf(*track) > findersOf(*best)))
            best = std::move(track);
        if (best && findersOf(*best) == 2)
            break;
    }
    return best;
}

/** From grid to image, through the patterns at the corners of a rectangle of slots. */
TQPerspectiveTransform transformThrough(const RectI& slots, const AlignmentGrid& alignment, const Finders& finders)
{
    constexpr float kSlotToFinder = 3; // modules along each axis

    // The rectangle's width and height count steps between slots, so its right and bottom are
    // themselves slots: a width of 1 spans slots x and x + 1.
    const PointI corners[] = {
        slots.origin(), {slots.right(), slots.top}, {slots.right(), slots.bottom()}, {slots.left, slots.bottom()}};
    Quad inGrid;
    Quad inImage;
    for (std::size_t i = 0; i < inGrid.size(); ++i) {
        const PointI slot = corners[i];
        inGrid[i] = alignment.gridPoint(slot);
        // All four corner slots must hold a pattern, those on finders included, since the centre
        // is read before the finder case replaces it.
        inImage[i] = alignment[slot]->center;
        if (alignment.isOnFinder(slot)) {
            // A slot on a finder lies at the finder's inner corner, on the timing line, while the
            // finder's centre is three modules further out. At the top left that moves 6.5 to 3.5;
            // on the far side the shift is positive. Grid and image points must change together,
            // or the transform would be skewed.
            inGrid[i] += toPointF({slot.x > 0 ? 1 : -1, slot.y > 0 ? 1 : -1}) * kSlotToFinder;
            inImage[i] = finderAt(finders, slot).center;
        }
    }
    return quadrilateralToQuadrilateral(inGrid, inImage);
}

/** The outer cells reach to the symbol's edge. */
RectI modulesOfCell(const AlignmentGrid& alignment, PointI cell, int dimension)
{
    // Neighbouring cells share a border, so they tile the grid without gap or overlap. With three
    // lines, the middle one at 22, and 45 modules, the cells cover 0 to 21 and 22 to 44.
    const auto border = [&](int index) {
        return index == 0 ? 0 : index == alignment.size() - 1 ? dimension : alignment.line(index);
    };
    return {border(cell.x), border(cell.y), border(cell.x + 1) - border(cell.x), border(cell.y + 1) - border(cell.y)};
}

void sampleCell(const GrayView& image, const TQPerspectiveTransform& toImage, const Tracking& tracking,
                const RectI& modules, GrayImage& grid)
{
    const TQPerspectiveTransform toGrid = inverseMatix(toImage);
    // Moves a module's centre from its nominal place towards the tracked one by the weight. Module
    // 10 has its nominal centre at 10.5; if the track shows it at 10.9 and the weight is 0.5, it
    // is sampled at 10.7. Modules without a tracked point stay where they are, as do all of them
    // when the track is empty.
    const auto position = [&](const TrackedModules& track, int index, float TQPointF::*axis) {
        const float nominal = moduleCenter(index, index).*axis;
        if (track.empty() || !track[index])
            return nominal;
        return nominal + tracking.weight * (toGrid(*track[index]).*axis - nominal);
    };

    // A column's shift does not depend on the row, so it is worked out once per cell.
    std::vector<float> columns(modules.width);
    for (int i = 0; i < modules.width; ++i)
        columns[i] = position(tracking.columns, modules.left + i, &TQPointF::x);
    for (int y = modules.top; y < modules.bottom(); ++y) {
        const float row = position(tracking.rows, y, &TQPointF::y);
        for (int i = 0; i < modules.width; ++i)
            grid(modules.left + i, y) = sampleModule(image, toImage(TQPointF{columns[i], row}));
    }
}

} // namespace

std::optional<Tracking> trackTimingPatterns(const GrayView& image, const Finders& finders, Version version,
                                            Effort effort)
{
    constexpr float kFullyTrustedModuleSize = 10; // pixels
    constexpr int kSmallSymbol = 50;              // modules

    if (version.number == 1)
        return std::nullopt;

    const int dimension = version.dimension();
    auto rows = trackEdge(image, finders.topLeft.center, finders.bottomLeft.center, dimension, effort);
    // The top edge is not searched when the left edge has failed, as both are needed.
    auto columns =
        rows ? trackEdge(image, finders.topLeft.center, finders.topRight.center, dimension, effort) : std::nullopt;
    if (!columns)
        return std::nullopt;
    // Larger modules make the track count for more, and small symbols double that. Modules of 4
    // pixels give 0.8 at dimension 25 and 0.4 at dimension 57; the result is capped at 1, so a
    // position never overshoots the track.
    const float weight = finders.moduleSize() / kFullyTrustedModuleSize * (dimension < kSmallSymbol ? 2 : 1);
    return Tracking{std::move(*columns), std::move(*rows), std::min(weight, 1.0f)};
}

GrayImage QRsampleGridMicro(const GrayView& image, const TQPerspectiveTransform& toImage, Version version)
{
    GrayImage grid(version.dimension(), version.dimension());
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x)
            grid(x, y) = sampleModule(image, toImage(moduleCenter(x, y)));
    }
    return grid;
}

GrayImage QRsampleGrid(const GrayView& image, const Finders& finders, const AlignmentGrid& alignment, Version version,
                       const Tracking& tracking)
{
    const int dimension = version.dimension();
    const TQPerspectiveTransform overall = createTransform(finders, alignment.bottomRight(), dimension);
    // The tracking is not used on this path.
    if (alignment.size() == 0)
        return QRsampleGridMicro(image, overall, version);

    GrayImage grid(dimension, dimension);
    // Cells lie between the lines of slots, hence one fewer than there are lines along each axis.
    for (PointI cell; cell.y < alignment.size() - 1; ++cell.y) {
        for (cell.x = 0; cell.x < alignment.size() - 1; ++cell.x) {
            const auto slots = findClosestRect(alignment, cell);
            sampleCell(image, slots ? transformThrough(*slots, alignment, finders) : overall, tracking,
                       modulesOfCell(alignment, cell, dimension), grid);
        }
    }
    return grid;
}

} // namespace skaldo::qr
