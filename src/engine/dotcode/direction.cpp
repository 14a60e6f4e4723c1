#include "engine/dotcode/direction.h"

#include "engine/image/fft_grid.h"

#include <algorithm>
#include <cmath>

namespace skaldo::dotcode {
namespace {

constexpr float kTileSide = 12;             // dot sizes
constexpr float kMaxRightAngleError = 0.7f; // radians
constexpr float kMaxDotSizeInPitches = 1.5f;

/** Square also at the edge of the image: in an oblong tile the spectrum's angles and pitches are distorted. */
RectI tileAround(const Dot& dot, const GrayView& image)
{
    const int half = std::min({(toInt(kTileSide * dot.size) + 1) / 2, image.width() / 2, image.height() / 2});
    const PointI center = toPointI(dot.center);
    return {std::clamp(center.x, half, image.width() - half) - half,
            std::clamp(center.y, half, image.height() - half) - half, 2 * half, 2 * half};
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
