/**
 * The look of what a camera reader draws over its preview: the viewport around the scanning rectangle, the blinking
 * lines through it, the target's brackets and the outlines of the codes that were read.
 *
 * The values are process-wide, and any thread may use them. Colours are 0xRRGGBB, widths are in points. Most changes
 * show at once; the two marked otherwise wait for the next redraw, and the outlines' for the next read. Nothing fails.
 */
#pragma once

#include <skaldo/export.h>
#include <skaldo/view_geometry.h>

namespace skaldo {

class SKALDO_EXPORT TQOverlay {
public:
    /** Corner marks, a time-out bar, and the host's own interface if it has one. The default. */
    static constexpr int kModeViewFinder = 0;
    /** The viewport and the blinking lines, with the buttons right on the preview. */
    static constexpr int kModeDrawn = 1;

    static constexpr int kPauseModeKeepBlinking = 1;
    static constexpr int kPauseModeStopBlinking = 2;

    TQOverlay() = delete;

    /** Set it before a reader connects. */
    static void setOverlayMode(int mode);
    static int getOverlayMode();

    static void setPaused(bool paused);
    static void setPauseMode(int mode);

    /** Waits for the next redraw. */
    static void setViewportVisible(bool visible);
    /** The opacity of the black outside the scanning rectangle. */
    static void setViewportAlpha(float alpha);
    static void setViewportLineWidth(float width);
    /** Only stored: the border is always half transparent. */
    static void setViewportLineAlpha(float alpha);
    static void setViewportLineRGBColor(int color);
    static void setViewportLineUIColor(Color color);

    static void setBlinkingLineVisible(bool visible);
    static void setBlinkingLineWidth(float width);
    static void setBlinkingLineAlpha(float alpha);
    /** The seconds that one fade takes. */
    static void setBlinkingSpeed(float seconds);
    static void setBlinkingLineRGBColor(int color);
    static void setBlinkingLineUIColor(Color color);

    /** Waits for the next redraw. */
    static void setTargetRectVisible(bool visible);
    static void setTargetRectLineWidth(float width);
    static void setTargetRectLineAlpha(float alpha);
    static void setTargetRectLineRGBColor(int color);
    static void setTargetRectLineUIColor(Color color);
    static int getTargetRectLineColor();

    static void setLocationLineWidth(float width);
    static void setLocationLineRGBColor(int color);
    static void setLocationLineUIColor(Color color);
    static int getLocationLineColor();
};

} // namespace skaldo
