#pragma once

#include "platform/camera/preview_layer.h"

// From what the user sees to what the engine searches. Rectangles are in percent.
namespace skaldo {

/** From the upright picture to the camera's frame, which is shown turned by `quarterTurns`. */
ViewRect turnRectToFrame(const ViewRect& rect, int quarterTurns);

/** All zeros if nothing of it is on the screen. */
ViewRect cropTargetRectWithinScreen(const ViewRect& rect);

/** Makes every family search what the preview shows, less a border of 2 % of the frame. */
void applyAutoRect(const PreviewLayer& preview);
/** The same without a preview: the whole frame less the border. */
void applyWholeFrameRect();

/** Makes every family search this part of the preview. */
void applyRegionOfInterest(const PreviewLayer& preview, const ViewRect& region);

/** Makes this part of the preview the engine's target. */
void applyTargetWindow(const PreviewLayer& preview, const ViewRect& window);

} // namespace skaldo
