/*
 * Chooses the angles of the scan lines and places each line on the image. The angles come from the
 * parameter set, filtered by the direction mode, and can be extended by some around a detected bar
 * angle.
 */
#include "engine/oned/line_layout.h"

#include "engine/image/bar_angle.h"

#include <cmath>

namespace skaldo {

LinePlan planLines(const ONEDParamSet& params, std::uint32_t directionMode)
{
    constexpr float kNearAxis = 20; // degrees

    LinePlan plan{.detectsAngle = (directionMode & kDirectionAutodetect) != 0};
    for (const float angle : params.angles) {
        // Angles are compared as they stand, without wrapping: -10 counts as horizontal, 170 does
        // not.
        if ((directionMode & kDirectionOmni) ||
            ((directionMode & kDirectionHorizontal) && std::abs(angle) < kNearAxis) ||
            ((directionMode & kDirectionVertical) && std::abs(angle - 90) < kNearAxis))
            plan.angles.push_back(angle);
    }
    return plan;
}

void addDetectedAngles(LinePlan& plan, const ScanArea& area)
{
    // Without a detected angle the plan stays as it was.
    if (const auto barAngle = g_detectBarcodeAngle(area.image, toRectI(area.rect))) {
        for (const float offset : {-10.0f, -0.01f, 9.98f})
            plan.angles.push_back(*barAngle + offset);
    }
}

Segment layLine(const GrayView& image, float angle, int index, int count)
{
    constexpr float kCrowding = 1.7f;

    const TQPointF center = toPointF({image.width() / 2, image.height() / 2});
    const TQPointF reach = unitVector(toRadians(angle)) * std::max(center.x, center.y);

    const int middle = count / 2;
    // Runs from -1 at index 0 through 0 at the middle line; `count` must be at least 2, or this
    // divides by zero.
    const float evenly = static_cast<float>(index - middle) / static_cast<float>(middle);
    // The power draws lines towards the centre and copysign restores the side: for index 6 of 9,
    // 0.5 becomes about 0.31, and the offset about 0.27.
    const float crowded = std::copysign(std::pow(std::abs(evenly), kCrowding), evenly);
    const float offset = crowded * static_cast<float>(count - 1) / static_cast<float>(count);
    const TQPointF through = center + perpendicular(reach) * offset;
    return {through - reach, through + reach};
}

} // namespace skaldo
