#pragma once

#include "camera/overlay/overlay_style.h"
#include "platform/ui/canvas.h"

#include <cstdint>

// The overlay's shapes. All rectangles are in points of the canvas.
namespace skaldo {

/** Darkens what lies around the scanning rectangle, and draws its border. */
void drawViewport(Canvas& canvas, const ViewRect& bounds, const ViewRect& scanning, const OverlayStyle& style);

/** A square bracket at each side of the target. */
void drawTargetBrackets(Canvas& canvas, const ViewRect& target, const OverlayStyle& style);

/** Lines along the TQDirection bits, which refer to a frame that is shown turned by `quarterTurns`. */
void drawScanLines(Canvas& canvas, const ViewRect& scanning, std::uint32_t directions, int quarterTurns,
                   const OverlayStyle& style);

void drawCornerMarks(Canvas& canvas, const ViewRect& bounds, const OverlayStyle& style);

} // namespace skaldo
