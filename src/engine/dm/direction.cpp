/*
 * Sums the gradient histograms over a square window of cells and judges from the sum whether edges
 * run in two nearly perpendicular directions, in one, or in no clear way. SeedDirections stores
 * each judgement under the window's first cell, so a repeated request reads the table. Windows
 * must lie inside the cell grid, since nothing here checks that.
 */
#include "engine/dm/direction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace skaldo::dm {
namespace {

using Histogram = std::array<float, kSobelBinCount>;

constexpr int kRightAngleBins = kSobelBinCount / 2;
/** Perspective bends the right angle between rows and columns by up to this many bins. */
constexpr int kMaxShearBins = 4;

// Ratios between the strengths of the two directions.
constexpr float kMaxGridRatio = 2;
constexpr float kMinSingleRatio = 150;

constexpr float kMinGridDensity = 1;

Histogram sumOfWindow(SobelCells& sobel, PointI firstCell, int windowCells)
{
    Histogram sum{};
    for (int y = 0; y < windowCells; ++y) {
        for (const TQSobelCell& cell : sobel.row(firstCell.y + y).subspan(firstCell.x, windowCells)) {
            for (std::size_t bin = 0; bin < sum.size(); ++bin)
                sum[bin] += cell.smoothedHistogram[bin];
        }
    }
    return sum;
}

} // namespace

DMDirectionEstimate DM_getSobelDirection(SobelCells& sobel, PointI firstCell, int windowCells)
{
    const Histogram sum = sumOfWindow(sobel, firstCell, windowCells);
    const auto strength = [&](int bin) { return sum[bin % kSobelBinCount]; };
    const auto pairStrength = [&](int bin) { return strength(bin) + strength(bin + kRightAngleBins); };

    int main = 0;
    for (int bin = 1; bin < kRightAngleBins; ++bin) {
        if (pairStrength(bin) > pairStrength(main))
            main = bin;
    }
    // Looks for the strongest bin within the shear allowance around the right angle. With 36 bins
    // of 5 degrees, a main bin of 16 searches bins 30 to 38, and strength() wraps 38 round to bin
    // 2.
    int orthogonal = main + kRightAngleBins - kMaxShearBins;
    for (int bin = orthogonal + 1; bin <= main + kRightAngleBins + kMaxShearBins; ++bin) {
        if (strength(bin) > strength(orthogonal))
            orthogonal = bin;
    }

    const auto side = static_cast<float>(windowCells * sobel.cellSize());
    // Dividing by the area makes windows of different sizes comparable: a side of 16 pixels needs
    // a summed strength above 65536 (256 squared) to exceed a density of 1.
    const float density = std::sqrt(pairStrength(main)) / (side * side);
    const auto [weaker, stronger] = std::minmax({strength(main), strength(orthogonal)});
    if (stronger < kMaxGridRatio * weaker) {
        return {.found = density > kMinGridDensity,
                .mainDirection = main * kSobelBinDegrees,
                .orthogonalDirection = orthogonal % kSobelBinCount * kSobelBinDegrees,
                .density = density};
    }
    if (stronger > kMinSingleRatio * weaker)
        return {.single = true, .mainDirection = main * kSobelBinDegrees, .density = density};
    // Ratios from 2 to 150 are too uneven for a grid and too even for a single direction. An empty
    // window ends here too, as both comparisons are strict.
    return {};
}

SeedDirections::SeedDirections(SobelCells& sobel, int windowCells)
    : sobel_(sobel),
      windowCells_(windowCells),
      estimates_(static_cast<std::size_t>(sobel.cellsX()) * static_cast<std::size_t>(sobel.cellsY()))
{
}

const DMDirectionEstimate& SeedDirections::at(PointI firstCell)
{
    auto& estimate = estimates_[static_cast<std::size_t>(firstCell.y) * static_cast<std::size_t>(sobel_.cellsX()) +
                                static_cast<std::size_t>(firstCell.x)];
    if (!estimate)
        estimate = DM_getSobelDirection(sobel_, firstCell, windowCells_);
    return *estimate;
}

} // namespace skaldo::dm
