/*
 * Lays three layers over a camera preview: one for the viewport and target, one for the blinking
 * lines, one for code outlines. updateOverlay() is the central step: it reads the engine and the
 * style, maps percent rectangles to the preview, and gives the layers new painters. It is run on
 * attaching, on a style change, on a change of size, and when the poll finds that the engine's
 * settings differ from drawn_. Painters work on copied values and never reach back into the
 * overlay. The viewfinder's marks and shades belong to another view and are tracked in their own
 * list.
 */
#include "camera/overlay/preview_overlay.h"

#include "camera/overlay/overlay_drawing.h"
#include "platform/ui/geometry.h"

#include <skaldo/engine.h>
#include <skaldo/host_services.h>

#include <utility>

namespace skaldo {
namespace {

constexpr Seconds kPollInterval{0.1};
constexpr Seconds kOutlineFadeTime{0.5};
constexpr double kShadeHeight = 60; // points beyond the safe area's inset
constexpr Color kShadeColor = kColorBlack.withAlpha(0.4);

std::shared_ptr<PaintedLayer> makeLayer(const ViewRect& frame, PaintedLayer::Painter painter = {})
{
    auto layer = std::make_shared<PaintedLayer>(frame, std::move(painter));
    layer->setClipsToBounds(true);
    return layer;
}

std::shared_ptr<Layer> makeShade(const ViewRect& frame, Color top, Color bottom)
{
    return makeLayer(frame,
                     [=](Canvas& canvas, const Layer& layer) { canvas.fillGradient(layer.bounds(), top, bottom); });
}

/** In percent of the frame; all zeros without one. */
ViewRect engineTargetRect()
{
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    TQB_getTargetRect(&left, &top, &width, &height);
    return {left, top, width, height};
}

} // namespace

void PreviewOverlay::addToPreviewLayer(std::shared_ptr<PreviewLayer> preview)
{
    // Detaching first keeps the old layers, poll and subscription from living on beside the new
    // ones.
    removeFromPreviewLayer();
    if (!preview)
        return;

    preview_ = std::move(preview);
    // The location layer is made here too, but joins the preview only when showLocations() has
    // something to outline.
    for (auto* layer : {&viewportLayer_, &lineLayer_, &locationLayer_})
        *layer = makeLayer(preview_->bounds());
    preview_->addChild(viewportLayer_);
    preview_->addChild(lineLayer_);

    // Comparing with what was last drawn means that an unchanged engine costs a read ten times a
    // second, but no repaint.
    poll_.startRepeating(kPollInterval, [this] {
        if (readEngine() != drawn_)
            updateOverlay();
    });
    // The observer runs on whichever thread changed the style, so the work moves to the main
    // queue. The weak pointer lets the overlay die while a task is still waiting.
    styleChanges_ = observeOverlayStyle([weakSelf = weak_from_this()] {
        TaskQueue::main().async([weakSelf] {
            if (const auto self = weakSelf.lock())
                self->updateOverlay();
        });
    });
    updateOverlay();
}

void PreviewOverlay::removeFromPreviewLayer()
{
    // Clearing preview_ first makes isAttached() false, so an update still waiting in the main
    // queue does nothing. A second call returns here.
    if (!std::exchange(preview_, nullptr))
        return;
    for (auto* layer : {&viewportLayer_, &lineLayer_, &locationLayer_})
        std::exchange(*layer, nullptr)->removeFromParent();
    removeViewFinder();
    poll_.cancel();
    styleChanges_.cancel();
}

void PreviewOverlay::updatePreviewLayer()
{
    if (!isAttached())
        return;
    // The painters hold rectangles mapped for the old size, so new frames alone are not enough and
    // updateOverlay() must follow.
    for (const auto& layer : {viewportLayer_, lineLayer_, locationLayer_})
        layer->setFrame(preview_->bounds());
    updateOverlay();
}

PreviewOverlay::EngineView PreviewOverlay::readEngine()
{
    // Without a rectangle the engine leaves these as they are, and searches the whole frame.
    float left = 0;
    float top = 0;
    float width = 100;
    float height = 100;
    TQB_getScanningRect(kCodeMaskNone, &left, &top, &width, &height);
    return {{left, top, width, height}, static_cast<std::uint32_t>(TQB_getDirection())};
}

ViewRect PreviewOverlay::layerRectFor(const ViewRect& framePercent) const
{
    const auto corner = [&](double x, double y) {
        return preview_->pointForCaptureDevicePointOfInterest({x / 100, y / 100});
    };
    // Device points run from 0 to 1, so 25 percent becomes 0.25. Two opposite corners are mapped
    // separately because a turned preview can change which of them is left or on top.
    return rectBetween(corner(framePercent.x, framePercent.y), corner(framePercent.right(), framePercent.bottom()));
}

void PreviewOverlay::updateOverlay()
{
    if (!isAttached())
        return;
    // Stored before drawing, as the poll compares the engine with it.
    drawn_ = readEngine();
    // One snapshot serves both painters, so the layers agree with each other even if another
    // thread changes the style meanwhile.
    const OverlayStyle style = overlayStyle();
    const ViewRect scanning = layerRectFor(drawn_.scanningRect);
    const ViewRect target = layerRectFor(engineTargetRect());

    viewportLayer_->setPainter([=](Canvas& canvas, const Layer& layer) {
        if (style.isViewportVisible)
            drawViewport(canvas, layer.bounds(), scanning, style);
        // Without a target in the engine, both corners map to the same point and the rectangle is
        // empty.
        if (style.isTargetRectVisible && !target.size().empty())
            drawTargetBrackets(canvas, target, style);
    });

    lineLayer_->setHidden(!style.isBlinkingLineVisible);
    // The init captures copy the two values. Naming drawn_ or preview_ inside the painter would
    // capture `this` instead, and the layer could then call into an overlay that is gone.
    lineLayer_->setPainter(
        [=, directions = drawn_.directions, turns = preview_->quarterTurns()](Canvas& canvas, const Layer&) {
            drawScanLines(canvas, scanning, directions, turns, style);
        });
    // A pause by itself does not stop the blinking; the pause mode must ask for it too.
    if (style.isPaused && style.pauseMode == TQOverlay::kPauseModeStopBlinking)
        lineLayer_->removeAnimation();
    else
        startLineAnimation();

    // Rebuilds the viewfinder in the current style. The host is remembered through a detach, so
    // attaching again brings the marks back; if it is gone or was never set, this passes null and
    // nothing happens.
    addViewFinderToView(viewFinderHost_.lock(), viewFinderIsFullScreen_);
}

void PreviewOverlay::startLineAnimation()
{
    if (!isAttached())
        return;
    const OverlayStyle style = overlayStyle();
    lineLayer_->startAnimation({.from = style.blinkingLineAlpha,
                                .to = 0,
                                .duration = Seconds(style.blinkingSpeed),
                                .ending = Animation::Ending::ReverseAndRepeat});
}

void PreviewOverlay::showLocations(std::span<const TQLocation> locations, int imageWidth, int imageHeight)
{
    if (!isAttached() || locations.empty() || imageWidth < 1 || imageHeight < 1)
        return;
    // The decoded frame includes the padding of its rows, which the preview does not show.
    const auto& shown = preview_->shownFrame();
    // With 1920 pixels shown in rows of 1984, a corner at x = 960 must map to 0.5, which takes
    // 1920 as the divisor. If the stride does not match the image, its own width is used.
    const int width = shown && shown->lumaStride == imageWidth ? shown->width : imageWidth;

    std::vector<Polyline> outlines;
    for (const TQLocation& location : locations) {
        Polyline& outline = outlines.emplace_back();
        for (const auto& corner : location.points)
            outline.push_back(
                preview_->pointForCaptureDevicePointOfInterest({corner.x / width, corner.y / imageHeight}));
    }

    const OverlayStyle style = overlayStyle();
    const Pen pen{Color::fromRgb(style.locationLineColor), style.locationLineWidth};
    // The painter owns the outlines, so `locations` need only last for this call.
    locationLayer_->setPainter([outlines = std::move(outlines), pen](Canvas& canvas, const Layer&) {
        for (const Polyline& outline : outlines)
            canvas.strokePolygon(outline, pen);
    });
    preview_->addChild(locationLayer_);
    // Keeping the end state leaves the outlines invisible after the fade, though the layer stays
    // in place until the overlay is detached.
    locationLayer_->startAnimation({.from = 1,
                                    .to = 0,
                                    .duration = kOutlineFadeTime,
                                    .timing = Animation::Timing::EaseOut,
                                    .ending = Animation::Ending::KeepEndState});
}

void PreviewOverlay::showLocation(const TQLocation& location, int imageWidth, int imageHeight)
{
    showLocations({&location, 1}, imageWidth, imageHeight);
}

void PreviewOverlay::addViewFinderToView(const std::shared_ptr<View>& view, bool fullScreen)
{
    const OverlayStyle style = overlayStyle();
    const auto viewFinder = view ? view->viewWithTag(kTagViewFinder) : nullptr;
    if (!viewFinder || style.overlayMode != TQOverlay::kModeViewFinder)
        return;
    viewFinderHost_ = view;
    viewFinderIsFullScreen_ = fullScreen;
    // Removing the earlier layers keeps repeated calls, such as those from updateOverlay(), from
    // piling up marks and shades.
    removeViewFinder();

    const auto marks = makeLayer(viewFinder->bounds(), [style](Canvas& canvas, const Layer& layer) {
        drawCornerMarks(canvas, layer.bounds(), style);
    });
    viewFinder->addChild(marks);
    viewFinderLayers_.push_back(marks);
    if (!fullScreen)
        return;

    const auto [width, height] = view->frame().size();
    const double topHeight = view->safeAreaInsets().top + kShadeHeight;
    const double bottomHeight = view->safeAreaInsets().bottom + kShadeHeight;
    // Both shades are darkest at the screen's edge and clear toward the middle. With a height of
    // 800 and a bottom inset of 34, the lower one is 94 high and starts at 706.
    for (const auto& shade : {makeShade({0, 0, width, topHeight}, kShadeColor, kColorClear),
                              makeShade({0, height - bottomHeight, width, bottomHeight}, kColorClear, kShadeColor)}) {
        view->addChildAtBack(shade);
        viewFinderLayers_.push_back(shade);
    }
}

void PreviewOverlay::removeViewFinder()
{
    for (const auto& layer : std::exchange(viewFinderLayers_, {}))
        layer->removeFromParent();
}

} // namespace skaldo
