/*
 * Keeps one overlay style for the whole process and tells observers when it changes. Setters go
 * through store() and changeOverlayStyle(), which edits the style under the mutex and then emits
 * the signal if the change is to show now. Readers get a copy from overlayStyle(), so what they
 * hold does not change under them. A change marked Redraw::Later is only stored, and shows when
 * something else leads to the next drawing.
 */
#include "camera/overlay/overlay_style.h"

#include "platform/immortal.h"
#include "platform/signal.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace skaldo {
namespace {

// The mutex guards `style`. The signal is emitted and observed without holding it.
struct SharedStyle {
    std::mutex mutex;
    OverlayStyle style;
    Signal<> changed;
};

// `Value` is deduced from both arguments, so a setter must pass exactly the field's type: a double
// for a float field does not compile.
template <typename Value>
void store(Value OverlayStyle::*member, Value value, Redraw redraw = Redraw::Now)
{
    changeOverlayStyle([&](OverlayStyle& style) { style.*member = value; }, redraw);
}

int rgbOf(Color color)
{
    // Clamping keeps a component outside 0 to 1 from spilling into its neighbor's bits. The cast
    // cuts the fraction off, so 0.5 becomes 127.
    const auto byte = [](double component) { return static_cast<int>(std::clamp(component, 0.0, 1.0) * 255); };
    // Alpha is left out: red 1, green 0.5 and blue 0 give 0xFF7F00.
    return byte(color.red) << 16 | byte(color.green) << 8 | byte(color.blue);
}

} // namespace

OverlayStyle overlayStyle()
{
    auto& shared = immortal<SharedStyle>();
    const std::lock_guard lock(shared.mutex);
    // The copy is made before the lock is released.
    return shared.style;
}

void changeOverlayStyle(const std::function<void(OverlayStyle&)>& change, Redraw redraw)
{
    auto& shared = immortal<SharedStyle>();
    std::unique_lock lock(shared.mutex);
    // `change` runs with the mutex held, so it must not call overlayStyle() or
    // changeOverlayStyle(), which would lock it a second time.
    change(shared.style);
    // Unlocked before the signal goes out, because an observer may read the style on this same
    // thread.
    lock.unlock();
    if (redraw == Redraw::Now)
        shared.changed.emit();
}

Subscription observeOverlayStyle(std::function<void()> observer)
{
    return immortal<SharedStyle>().changed.observe(std::move(observer));
}

void TQOverlay::setOverlayMode(int mode)
{
    store(&OverlayStyle::overlayMode, mode, Redraw::Later);
}

int TQOverlay::getOverlayMode()
{
    return overlayStyle().overlayMode;
}

void TQOverlay::setPaused(bool paused)
{
    // Setting the current value again emits nothing and so causes no redraw.
    if (overlayStyle().isPaused != paused)
        store(&OverlayStyle::isPaused, paused);
}

void TQOverlay::setPauseMode(int mode)
{
    store(&OverlayStyle::pauseMode, mode, Redraw::Later);
}

void TQOverlay::setViewportVisible(bool visible)
{
    store(&OverlayStyle::isViewportVisible, visible, Redraw::Later);
}

void TQOverlay::setViewportAlpha(float alpha)
{
    store(&OverlayStyle::viewportAlpha, alpha);
}

void TQOverlay::setViewportLineWidth(float width)
{
    store(&OverlayStyle::viewportLineWidth, width);
}

void TQOverlay::setViewportLineAlpha(float alpha)
{
    store(&OverlayStyle::viewportLineAlpha, alpha);
}

void TQOverlay::setViewportLineRGBColor(int color)
{
    store(&OverlayStyle::viewportLineColor, color);
}

void TQOverlay::setViewportLineUIColor(Color color)
{
    setViewportLineRGBColor(rgbOf(color));
}

void TQOverlay::setBlinkingLineVisible(bool visible)
{
    store(&OverlayStyle::isBlinkingLineVisible, visible);
}

void TQOverlay::setBlinkingLineWidth(float width)
{
    store(&OverlayStyle::blinkingLineWidth, width);
}

void TQOverlay::setBlinkingLineAlpha(float alpha)
{
    store(&OverlayStyle::blinkingLineAlpha, alpha);
}

void TQOverlay::setBlinkingSpeed(float seconds)
{
    // This is the duration of one fade, so a larger value blinks more slowly.
    store(&OverlayStyle::blinkingSpeed, seconds);
}

void TQOverlay::setBlinkingLineRGBColor(int color)
{
    store(&OverlayStyle::blinkingLineColor, color);
}

void TQOverlay::setBlinkingLineUIColor(Color color)
{
    setBlinkingLineRGBColor(rgbOf(color));
}

void TQOverlay::setTargetRectVisible(bool visible)
{
    store(&OverlayStyle::isTargetRectVisible, visible, Redraw::Later);
}

void TQOverlay::setTargetRectLineWidth(float width)
{
    store(&OverlayStyle::targetRectLineWidth, width);
}

void TQOverlay::setTargetRectLineAlpha(float alpha)
{
    store(&OverlayStyle::targetRectLineAlpha, alpha);
}

void TQOverlay::setTargetRectLineRGBColor(int color)
{
    store(&OverlayStyle::targetRectLineColor, color);
}

void TQOverlay::setTargetRectLineUIColor(Color color)
{
    // The color's own alpha is dropped on the way; setTargetRectLineAlpha() sets the one that is
    // drawn.
    setTargetRectLineRGBColor(rgbOf(color));
}

int TQOverlay::getTargetRectLineColor()
{
    return overlayStyle().targetRectLineColor;
}

void TQOverlay::setLocationLineWidth(float width)
{
    // showLocations() reads the style anew for each set of outlines, so the next one picks this up
    // without a redraw.
    store(&OverlayStyle::locationLineWidth, width, Redraw::Later);
}

void TQOverlay::setLocationLineRGBColor(int color)
{
    store(&OverlayStyle::locationLineColor, color, Redraw::Later);
}

void TQOverlay::setLocationLineUIColor(Color color)
{
    setLocationLineRGBColor(rgbOf(color));
}

int TQOverlay::getLocationLineColor()
{
    return overlayStyle().locationLineColor;
}

} // namespace skaldo
