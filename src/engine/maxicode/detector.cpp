#include "engine/maxicode/detector.h"

#include "engine/geometry/perspective.h"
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
    return toPointF({column, row}) + TQPointF{row % 2 == 0 ? 0 : 0.5f, 0};
}

constexpr Quad kOrientationModules{latticePoint(11, 10), latticePoint(20, 16), latticePoint(17, 22),
                                   latticePoint(8, 16)};
constexpr Quad kCornerModules = cornersOf({0, 0, kColumns - 1, kRows - 1});

BitMatrix sampleGrid(const BullseyeImage& image, const TQPerspectiveTransform& toImage)
{
    BitMatrix grid(kColumns, kRows);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            grid.set(column, row, image.isDark(toImage(latticePoint(column, row))));
    }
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

} // namespace

std::optional<DecodedSymbol> detectMAXICODE(const BullseyeImage& image, const Bullseye& eye, int effortLevel)
{
    // A seventh of the diameter is a little more than a module: anything wider is several dots run together.
    const float maxDotExtent = 2 * eye.size / 7;
    for (const float correction : std::span(kScaleCorrections).first(2 * effortLevel + 1)) {
        auto modules = findOrientationModules(image, eye, kModulesAcrossBullseye + correction);
        if (!modules)
            continue;
        for (TQPointF& module : *modules)
            module = MC_locateDot(image, module, maxDotExtent).value_or(module);
        if (auto symbol = readSymbol(image, *modules))
            return symbol;
    }
    return std::nullopt;
}

std::optional<TQPointF> MC_locateDot(const BullseyeImage& image, TQPointF start, float maxExtent)
{
    constexpr int kRounds = 3;
    constexpr float kStep = 0.5f; // pixels

    if (!image.isDark(start))
        return std::nullopt;

    TQPointF center = start;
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
            if (behind + ahead >= maxExtent)
                return std::nullopt;
            center += axis * ((ahead - behind) / 2);
        }
    }
    return center;
}

} // namespace skaldo::maxicode
