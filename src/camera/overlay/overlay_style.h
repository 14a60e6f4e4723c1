#pragma once

#include <skaldo/overlay.h>
#include <skaldo/subscription.h>

#include <functional>

namespace skaldo {

/** The values behind TQOverlay. */
struct OverlayStyle {
    int overlayMode = TQOverlay::kModeViewFinder;
    bool isPaused = false;
    int pauseMode = TQOverlay::kPauseModeKeepBlinking;

    bool isViewportVisible = true;
    float viewportAlpha = 0.5F;
    float viewportLineWidth = 3;
    float viewportLineAlpha = 0.5F;
    int viewportLineColor = 0xFF0000;

    bool isBlinkingLineVisible = true;
    float blinkingLineWidth = 1;
    float blinkingLineAlpha = 1;
    float blinkingSpeed = 0.25F;
    int blinkingLineColor = 0xFF0000;

    bool isTargetRectVisible = true;
    float targetRectLineWidth = 3;
    float targetRectLineAlpha = 0.5F;
    int targetRectLineColor = 0xFFFF00;

    float locationLineWidth = 4;
    int locationLineColor = 0x00FF00;
};

enum class Redraw { Now, Later };

// Any thread may call these.
OverlayStyle overlayStyle();
void changeOverlayStyle(const std::function<void(OverlayStyle&)>& change, Redraw redraw);
/** The observer runs on the changing thread, after every change that is to show now. */
Subscription observeOverlayStyle(std::function<void()> observer);

} // namespace skaldo
