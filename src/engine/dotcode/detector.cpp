#include "engine/dotcode/detector.h"

#include "engine/dotcode/direction.h"
#include "engine/dotcode/seeds.h"
#include "engine/dotcode/symbol.h"

#include <algorithm>
#include <array>
#include <utility>

namespace skaldo::dotcode {
namespace {

/** By effort: the image is divided into this many cells each way, and one block is examined for each. */
constexpr std::array<int, kEffortLevelCount> kDivisions{1, 1, 1, 3, 7};

/** About the largest symbol. A screen of dots would otherwise be walked in full from every seed. */
constexpr int kMaxCellsPerBlock = 7200;

int blockSize(const GrayView& image)
{
    constexpr int kBlocksAcross = 7;
    constexpr int kMinSize = 15;
    constexpr int kMaxSize = 100;

    const int size = std::clamp(std::max(image.width(), image.height()) / kBlocksAcross, kMinSize, kMaxSize);
    return std::min({size, image.width() - 2, image.height() - 2});
}

/** The centre of the first block that fits into the image, going round the point in whole blocks. */
std::optional<PointI> nearestBlock(const GrayView& image, PointI point, int size)
{
    const int margin = size / 2 + 1;
    const SpanBox fitting{{margin, margin}, {image.width() - margin, image.height() - margin}};
    const auto fits = [&](PointI blocks) { return fitting.contains(point + blocks * size); };

    for (int ring = 0; ring <= std::max(image.width(), image.height()) / size / 2; ++ring) {
        if (const auto blocks = findOnRing({}, ring, fits))
            return point + *blocks * size;
    }
    return std::nullopt;
}

} // namespace

void Detector::detectDOTCODE(const BinaryView& view)
{
    const int size = blockSize(view.image);
    if (size < 1)
        return;

    const EngineSettings& settings = reporter_.settings();
    const int divisions = settings.g_useCentricScanning ? 1 : kDivisions[settings.g_effortLevel];
    const PointI cell{view.image.width() / divisions, view.image.height() / divisions};
    for (int column = 0; column < divisions; ++column) {
        for (int row = 0; row < divisions && !reporter_.isComplete(); ++row) {
            const PointI cellCenter{cell.x / 2 + column * cell.x, cell.y / 2 + row * cell.y};
            if (const auto center = nearestBlock(view.image, cellCenter, size))
                DCproccessBlock(view, *center, size);
        }
    }
}

void Detector::DCproccessBlock(const BinaryView& view, PointI center, int size)
{
    int cellsCovered = 0;
    for (const Dot& seed : findSeeds(view, center, size)) {
        const auto steps = reporter_.isInsideResult(seed.center) ? std::nullopt : getDotsDirection(view, seed);
        if (!steps)
            continue;

        DotGrid& grid = grid_ ? *grid_ : grid_.emplace();
        if (auto symbol = readSymbol(grid, view, seed, *steps, reporter_.settings().g_effortLevel)) {
            reporter_.add(std::move(*symbol));
            if (!reporter_.isReportMode())
                return;
        }
        cellsCovered += grid.occupied().columns() * grid.occupied().rows();
        if (cellsCovered > kMaxCellsPerBlock)
            return;
    }
}

} // namespace skaldo::dotcode
