/*
 * Reads a symbol module by module, mapping each position, counted from the centre, through the
 * zone that covers it or else through the map of the whole symbol.
 */
#include "engine/aztec/sampler.h"

#include <algorithm>

namespace skaldo::aztec {
namespace {

const TQPerspectiveTransform& mapFor(const GridFit& fit, PointI module)
{
    const int radius = std::max(std::abs(module.x), std::abs(module.y));
    // The first zone that reaches the module: with radii 4 and 8, radius 5 takes the second. The
    // radii must ascend.
    const auto zone = std::ranges::lower_bound(fit.zones, radius, {}, &GridFit::Zone::radius);
    if (zone == fit.zones.end())
        return fit.toImage;

    const auto& [topLeft, topRight, bottomRight, bottomLeft] = zone->quarters;
    if (module.y <= 0)
        return module.x <= 0 ? topLeft : topRight;
    return module.x >= 0 ? bottomRight : bottomLeft;
}

} // namespace

BitMatrix sampleGrid(const BinaryImage& image, const GridFit& fit, int size)
{
    BitMatrix grid(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const PointI module{x - size / 2, y - size / 2};
            // A module without a value in the image counts as light.
            grid.set(x, y, AZTEC_imageGetF(image, mapFor(fit, module)(toPointF(module))).value_or(false));
        }
    }
    return grid;
}

} // namespace skaldo::aztec
