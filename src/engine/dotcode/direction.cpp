#include "engine/dotcode/direction.h"

#include "engine/image/fft_grid.h"

#include <algorithm>
#include <cmath>

namespace skaldo::dotcode {
namespace {

constexpr float kTileSide = 12;             // dot sizes
constexpr float kMaxRightAngleError = 0.7f; // radians
constexpr float kMaxDotSizeInPitches = 1.5f;

RectI tileAround(const Dot& dot, const GrayView& image)
{
    const int side = (toInt(kTileSide * dot.size) + 1) / 2 * 2;
    const PointI center = toPointI(dot.center);
    const PointI origin{std::max(center.x - side / 2, 0), std::max(center.y - side / 2, 0)};
    const auto fitted = [side](int room) { return std::min(side, room / 2 * 2); };
    return {origin.x, origin.y, fitted(image.width() - 1 - origin.x), fitted(image.height() - 1 - origin.y)};
}

} // namespace

std::optional<GridSteps> getDotsDirection(const BinaryView& view, const Dot& dot)
{
    const GrayView tile = view.image.cropped(tileAround(dot, view.image));
    const TQGridDirection waves = fft2d_byte_float(tile, static_cast<float>(view.threshold));

    const float angle = std::abs(kPi - std::abs(kPi - std::abs(waves.direction1 - waves.direction2)));
    if (!waves.found || std::abs(angle - kPi / 2) > kMaxRightAngleError ||
        std::min(waves.pitch1, waves.pitch2) * kMaxDotSizeInPitches < dot.size)
        return std::nullopt;

    // Each step runs along the crests of one wave.
    return GridSteps{.down = unitVector(kPi - waves.direction2) * waves.pitch2,
                     .up = unitVector(-waves.direction1) * waves.pitch1};
}

} // namespace skaldo::dotcode
