/*
 * Converts rectangles from percent of the upright preview to percent of the camera's frame and
 * hands them to the engine as its search area or its target. The preview's rectangle is first
 * turned back to the frame's orientation, then scaled into the part of the frame that is visible.
 * Search areas also pass a check for rounding at the frame's edge.
 */
#include "camera/scanning_rects.h"

#include "platform/ui/geometry.h"

#include <skaldo/engine.h>

#include <algorithm>
#include <utility>

namespace skaldo {
namespace {

constexpr ViewRect kWhole{0, 0, 100, 100};
constexpr double kBorder = 2;
constexpr double kRoundingError = 0.001;

ViewRect framePercentOf(const PreviewLayer& preview, const ViewRect& previewPercent)
{
    const ViewRect visible = preview.visibleRect();
    const ViewRect turned = turnRectToFrame(previewPercent, preview.quarterTurns());
    // The visible part is in fractions: with visible.x 0.1 and visible.width 0.8, a turned x of 25
    // becomes 10 + 20 = 30.
    return {visible.x * 100 + visible.width * turned.x, visible.y * 100 + visible.height * turned.y,
            visible.width * turned.width, visible.height * turned.height};
}

/** The engine refuses a rectangle that passes the frame's edge, which rounding alone must not bring about. */
std::pair<float, float> engineExtent(double start, double length)
{
    if (start < -kRoundingError || start + length > 100 + kRoundingError)
        return {static_cast<float>(start), static_cast<float>(length)};
    // Clamping follows the conversion to float, which can itself round an edge past 100.
    const float from = std::max(0.0F, static_cast<float>(start));
    return {from, std::min(static_cast<float>(length), 100 - from)};
}

void setScanningRects(const ViewRect& rect)
{
    const auto [left, width] = engineExtent(rect.x, rect.width);
    const auto [top, height] = engineExtent(rect.y, rect.height);
    TQB_setScanningRect(kCodeMaskAll, left, top, width, height);
}

} // namespace

ViewRect turnRectToFrame(const ViewRect& rect, int quarterTurns)
{
    return turnRect(rect, kWhole.size(), -quarterTurns);
}

ViewRect cropTargetRectWithinScreen(const ViewRect& rect)
{
    return intersectRects(rect, kWhole);
}

void applyAutoRect(const PreviewLayer& preview)
{
    // The border comes off after the conversion, so it is measured in the frame's percent, not the
    // preview's.
    setScanningRects(insetRect(framePercentOf(preview, kWhole), kBorder));
}

void applyWholeFrameRect()
{
    setScanningRects(insetRect(kWhole, kBorder));
}

void applyRegionOfInterest(const PreviewLayer& preview, const ViewRect& region)
{
    setScanningRects(framePercentOf(preview, region));
}

void applyTargetWindow(const PreviewLayer& preview, const ViewRect& window)
{
    // Cropping must come first, while the screen still spans 0 to 100.
    const ViewRect rect = framePercentOf(preview, cropTargetRectWithinScreen(window));
    TQB_setTargetRect(static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                      static_cast<float>(rect.height));
}

} // namespace skaldo
