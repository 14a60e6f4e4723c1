/*
 * Reads a MaxiCode symbol around a bullseye that has already been found. For several assumed
 * bullseye widths, detectMAXICODE gets four orientation modules, centres them on their dots, and
 * lets readSymbol derive a perspective transform from them, sample the grid and decode it.
 * Lattices that were placed but not decoded are handed back in unread. readFittedLattice takes up
 * one of these, shifts its four modules until the sampled grey levels spread most, and tries to
 * read it once more.
 */
#include "engine/maxicode/detector.h"

#include "engine/geometry/perspective.h"
#include "engine/image/pixel.h"
#include "engine/maxicode/orientation.h"

#include <array>
#include <span>
#include <utility>

namespace skaldo::maxicode {
namespace {

constexpr float kModulesAcrossBullseye = 8.77f;
constexpr std::array kScaleCorrections = {0.0f, -0.3f, 0.3f, -0.6f, 0.6f, -1.0f, 1.0f, -0.8f, 0.8f};

/** The odd rows of the hexagonal lattice are set off by half a module. */
constexpr TQPointF latticePoint(int column, int row)
{
    // Rows are one unit apart here, although in a hexagonal lattice they lie closer together than
    // columns; the transform to the image absorbs the difference. Column 11 is at x 11 in row 10
    // and at 11.5 in row 11.
    return toPointF({column, row}) + TQPointF{row % 2 == 0 ? 0 : 0.5f, 0};
}

// The order has to match that of the modules found in the image, because the transform pairs the
// points by position.
constexpr Quad kOrientationModules{latticePoint(11, 10), latticePoint(20, 16), latticePoint(17, 22),
                                   latticePoint(8, 16)};
constexpr Quad kCornerModules = cornersOf({0, 0, kColumns - 1, kRows - 1});

template <typename Visit>
void forEachModule(const TQPerspectiveTransform& toImage, Visit visit)
{
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            visit(column, row, toImage(latticePoint(column, row)));
    }
}

BitMatrix sampleGrid(const BullseyeImage& image, const TQPerspectiveTransform& toImage)
{
    BitMatrix grid(kColumns, kRows);
    forEachModule(toImage, [&](int column, int row, TQPointF p) { grid.set(column, row, image.isDark(p)); });
    return grid;
}

std::optional<DecodedSymbol> readSymbol(const BullseyeImage& image, const Quad& orientationModules)
{
    const TQPerspectiveTransform toImage = quadrilateralToQuadrilateral(kOrientationModules, orientationModules);
    auto message = MC_decode(MC_readCodewords(sampleGrid(image, toImage)));
    if (!message)
        return std::nullopt;
    return DecodedSymbol{std::move(*message), toImage(kCornerModules)};
}

/**
 * How far the grey levels at the lattice's points spread. Points in the middles of the modules see them dark or light;
 * a lattice that is a little off sees the greys between them.
 */
double latticeSpread(const BullseyeImage& image, const Quad& orientationModules)
{
    double sum = 0;
    double squares = 0;
    forEachModule(quadrilateralToQuadrilateral(kOrientationModules, orientationModules), [&](int, int, TQPointF p) {
        // A point outside the region counts as white, so a lattice that reaches over the edge is
        // still judged by all its 990 points.
        const bool inside =
            p.x >= static_cast<float>(image.region.left) && p.x <= static_cast<float>(image.region.right()) &&
            p.y >= static_cast<float>(image.region.top) && p.y <= static_cast<float>(image.region.bottom());
        const double grey = inside ? G_getPixel_f(image.pixels, p) : kWhite;
        sum += grey;
        squares += grey * grey;
    });
    // This is the variance times the number of points, which is enough for comparing lattices.
    // Equal greys give 0; half the points at 0 and half at 255 give about 16.1 million.
    return squares - sum * sum / (kColumns * kRows);
}

/**
 * Moves each of the four modules that place the lattice, one coordinate and a fraction of a module at a time, while
 * that brings the lattice's points nearer the middles of the modules.
 */
Quad fittedOrientationModules(const BullseyeImage& image, Quad modules, float moduleSize)
{
    constexpr std::array kSteps = {0.25f, 0.125f}; // modules
    constexpr int kMaxRounds = 4;

    // A climb to a local maximum: a move stays only if it raises the spread, and a round without a
    // move goes on to the finer step. A round tries 16 moves, so there are at most 2 * 4 * 16 + 1
    // = 129 spreads to compute, each over the whole lattice.
    double best = latticeSpread(image, modules);
    for (const float step : kSteps) {
        bool moved = true;
        for (int round = 0; round < kMaxRounds && moved; ++round) {
            moved = false;
            for (TQPointF& module : modules) {
                for (float* coordinate : {&module.x, &module.y}) {
                    for (const float direction : {-1.0f, 1.0f}) {
                        const float was = *coordinate;
                        *coordinate += direction * step * moduleSize;
                        const double spread = latticeSpread(image, modules);
                        if (spread > best) {
                            best = spread;
                            moved = true;
                        } else {
                            *coordinate = was;
                        }
                    }
                }
            }
        }
    }
    return modules;
}

} // namespace

std::optional<DecodedSymbol> detectMAXICODE(const BullseyeImage& image, const Bullseye& eye, int effortLevel,
                                            std::vector<UnreadLattice>& unread)
{
    // A seventh of the diameter is a little more than a module: anything wider is several dots run together.
    const float maxDotExtent = 2 * eye.size / 7;
    // With an eye.size of 35 a module is about 8 pixels and maxDotExtent is 10.
    const float moduleSize = 2 * eye.size / kModulesAcrossBullseye;
    // Level 0 tries only the nominal width, level 1 also 0.3 modules less and more, and level 4
    // all nine corrections. The level must lie between 0 and 4, since first may not ask for more
    // elements than the array has.
    for (const float correction : std::span(kScaleCorrections).first(2 * effortLevel + 1)) {
        auto modules = findOrientationModules(image, eye, kModulesAcrossBullseye + correction);
        if (!modules)
            continue;
        // A module whose dot cannot be located keeps its estimated place, so one bad dot does not
        // discard the lattice.
        for (TQPointF& module : *modules)
            module = MC_locateDot(image, module, maxDotExtent).value_or(module);
        if (auto symbol = readSymbol(image, *modules))
            return symbol;
        unread.push_back({image.threshold, *modules, moduleSize});
    }
    return std::nullopt;
}

std::optional<DecodedSymbol> readFittedLattice(const BullseyeImage& image, const UnreadLattice& lattice)
{
    return readSymbol(image, fittedOrientationModules(image, lattice.orientationModules, lattice.moduleSize));
}

std::optional<TQPointF> MC_locateDot(const BullseyeImage& image, TQPointF start, float maxExtent)
{
    constexpr int kRounds = 3;
    constexpr float kStep = 0.5f; // pixels

    if (!image.isDark(start))
        return std::nullopt;

    TQPointF center = start;
    // Captures center by reference, so each measurement starts from the latest position. The bound
    // on extent ends the walk in a large dark area.
    const auto extentTowards = [&](TQPointF direction) {
        float extent = 0;
        while (extent < maxExtent && image.isDark(center + direction * (extent + kStep)))
            extent += kStep;
        return extent;
    };
    for (int round = 0; round < kRounds; ++round) {
        for (const TQPointF axis : {TQPointF{1, 0}, TQPointF{0, 1}}) {
            const float behind = extentTowards(-axis);
            const float ahead = extentTowards(axis);
            // Both directions together are the width of the dark run, so 4 behind and 6 ahead are
            // too wide for a maxExtent of 10.
            if (behind + ahead >= maxExtent)
                return std::nullopt;
            // Moves to the middle of the run: 1 behind and 3 ahead shift the centre by 1. As this
            // changes where the other axis is measured, the pair is repeated.
            center += axis * ((ahead - behind) / 2);
        }
    }
    return center;
}

} // namespace skaldo::maxicode
