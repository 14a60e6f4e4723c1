/*
 * Runs a scanner from appearing to disappearing: it opens the camera, builds the preview, and
 * passes frames to the decoder, the screen and the kept last frame. viewWillAppear() sets up the
 * capture, viewDidAppear() starts it, and viewWillDisappear() stops it and takes it down.
 * Settings, overlay and last frame live in the shared context, while the zoom steps and level are
 * process-wide. Once initCapture() has succeeded, a non-null session_ means that device_ and
 * prevLayer_ are set too, and many methods test only the session.
 */
#include "camera/scanner_view_controller.h"

#include "camera/capture/camera_setup.h"
#include "camera/decoder_result.h"
#include "platform/log.h"

#include <skaldo/engine.h>
#include <skaldo/notification_center.h>

#include <algorithm>
#include <utility>

namespace skaldo {
namespace {

// By then the host has laid its views out anew.
constexpr Seconds kRotationSettleTime{0.1};
constexpr int kHighestZoomLevel = 2;

// The controls are optional, and unload() sets the buttons to null, so a missing one is passed
// over.
void setShown(const std::shared_ptr<View>& control, bool shown)
{
    if (control)
        control->setHidden(!shown);
}

void setSelected(const std::shared_ptr<Button>& button, bool selected)
{
    if (button)
        button->setSelected(selected);
}

} // namespace

void TQScannerViewController::initDecoder()
{
    TQB_setResultType(kResultFormRecords);
    logMessage("Lib version: {}", TQB_getLibVersionText());
}

TQScannerViewController::TQScannerViewController(std::shared_ptr<ScannerContext> context, Options options)
    : context_(std::move(context)),
      options_(std::move(options)),
      decoder_(std::make_shared<FrameDecoder>(context_->lastFrame))
{
    view()->setBackgroundColor(kColorBlack);
}

void TQScannerViewController::initCapture()
{
    const ScannerSettings& settings = context_->settings;
    // Lets go of an earlier session, preview and focus timer before the camera is opened again.
    dropCapture();
    device_ = settings.usesFrontCamera() ? cameraAt(CameraPosition::Front) : defaultCamera();
    session_ =
        CaptureSession::open(device_, LateFrames::Discard, [this](const VideoFrame& frame) { captureOutput(frame); });
    if (!session_) {
        // With no device, the torch and focus methods do nothing, so the scanner can stay on
        // screen without a camera.
        device_ = nullptr;
        NotificationCenter::shared().post(kDecoderResultNotification, true);
        return;
    }

    cameraResolution_ =
        configureCapture(*session_, settings, ScannerSettings::getAvailableThreads()).value_or(ViewSize{});
    makePreview();
    if (!hasTorch())
        setShown(ownControls.flashButton, false);
    setUpZoom();
    // Added after the preview so that the controls lie above it.
    for (const auto& control : std::initializer_list<std::shared_ptr<View>>{
             ownControls.cameraOverlay, ownControls.closeButton, ownControls.flashButton, ownControls.zoomButton})
        view()->addChild(control);
    // Writes the same period back to the settings; the point of the call is to start the timer now
    // that there is a session.
    resetFocusTimer(settings.focusTimePeriod());
}

void TQScannerViewController::makePreview()
{
    const CameraFormat& format = session_->settings().format;
    prevLayer_ = std::make_shared<PreviewLayer>(
        view()->bounds(), ViewSize{static_cast<double>(format.width), static_cast<double>(format.height)});
    prevLayer_->setQuarterTurns(quarterTurnsFor(frameOrientation()));
    // The preview is made even if it is not shown, because captureOutput() and startScanning() use
    // prevLayer_ without testing it.
    if (options_.showPreview)
        view()->addChild(prevLayer_);
}

void TQScannerViewController::setUpZoom()
{
    zoomLevels_ = fitZoomLevels(ScannerSettings::getZoomLevels(), session_->settings().format);
    // The fitted steps are written back, so getZoomLevels() then reports what this camera uses.
    // Without fitted steps, zooming stays off.
    if (zoomLevels_)
        ScannerSettings::setZoomLevels(*zoomLevels_);
    updateDigitalZoom();
}

void TQScannerViewController::deinitCapture()
{
    // The overlay belongs to the context and outlives this capture, so it has to leave the preview
    // before the preview is dropped.
    if (session_ && (context_->settings.getOverlayMode() & ScannerSettings::kDrawnOverlay))
        context_->overlay->removeFromPreviewLayer();
    dropCapture();
}

void TQScannerViewController::dropCapture()
{
    focusTimer_.cancel();
    // The session goes before the preview, since its frame callback uses prevLayer_.
    session_.reset();
    if (const auto preview = std::exchange(prevLayer_, nullptr))
        preview->removeFromParent();
}

void TQScannerViewController::unload()
{
    for (auto* button : {&ownControls.closeButton, &ownControls.flashButton, &ownControls.zoomButton}) {
        if (const auto removed = std::exchange(*button, nullptr))
            removed->removeFromParent();
    }
    dropCapture();
    device_ = nullptr;
    delegate.reset();
    customParams.clear();
    rotations_.cancel();
    rotationTimer_.cancel();
}

void TQScannerViewController::viewWillAppear()
{
    const ScannerSettings& settings = context_->settings;
    setShown(ownControls.zoomButton, settings.isZoomEnabled());
    initCapture();
    setShown(ownControls.cameraOverlay, (settings.getOverlayMode() & ScannerSettings::kImageOverlay) != 0);
    // This must follow initCapture(), which chooses the device that setTorch() switches.
    if (settings.isFlashEnabled() && settings.startsWithFlashOn())
        setTorch(true);
    updateTorch();
}

void TQScannerViewController::viewDidAppear()
{
    // The callback holds a plain `this`; unload() ends the subscription.
    rotations_ = NotificationCenter::shared().observe(kOrientationDidChangeNotification,
                                                      [this](const Notification&) { willRotate(); });
    recordFraming();
    startScanning();
}

void TQScannerViewController::viewWillDisappear()
{
    if (context_->settings.isFlashEnabled())
        setTorch(false);
    stopScanning();
    deinitCapture();
    setSelected(ownControls.flashButton, false);
}

void TQScannerViewController::startScanning()
{
    // Lets the next stop keep one frame again.
    tookStopFrame_ = false;
    setState(ScannerState::Starting);
    if (session_) {
        session_->start();
        prevLayer_->setHidden(false);
    }
    setState(ScannerState::Scanning);
    // Applies the stored level to the camera. As stopScanning() sets it to 0, a restart begins
    // without zoom unless a level was set in between.
    updateDigitalZoom();
}

void TQScannerViewController::stopScanning()
{
    ScannerSettings::setCurrentZoomLevel(0);
    // The state changes before the session stops, so that a frame still on its way is taken as the
    // picture of the stop.
    setState(ScannerState::Stopping);
    if (session_)
        session_->stop();
}

// Unlike stopScanning(), this ends in Idle, where no frame is kept as the picture of a stop, and
// it leaves the zoom level alone.
void TQScannerViewController::revertToNormal()
{
    if (session_)
        session_->stop();
    setState(ScannerState::Idle);
}

void TQScannerViewController::captureOutput(const VideoFrame& frame)
{
    // Exposure follows the frames that are not admitted for decoding, too.
    if (options_.adjustExposure)
        adjustExposure(*device_, session_->settings().format, frame.brightness);
    if (admitAndShow(frame))
        decoder_->offer(frame);
    // Last, because whoever waits for a live frame may do away with this scanner.
    keepFrameIfWanted(frame);
}

bool TQScannerViewController::admitAndShow(const VideoFrame& frame)
{
    // Without an aimer filter each frame is shown, and a busy aimer only holds back the decoding.
    if (!options_.aimerFrames) {
        prevLayer_->showFrame(frame);
        return !aimerBusy_;
    }
    if (!options_.aimerFrames->admits(frame, aimerBusy_))
        return false;
    // The exchange flips the flag and returns its old value, so every second admitted frame is
    // shown, while all admitted ones go on to the decoder.
    if (std::exchange(showsNextGoodFrame_, !showsNextGoodFrame_))
        prevLayer_->showFrame(frame);
    return true;
}

void TQScannerViewController::keepFrameIfWanted(const VideoFrame& frame)
{
    // The first frame after a stop is the picture of a read that found nothing.
    if (state() == ScannerState::Stopping) {
        // The flag lets only the first frame through; later ones would replace the picture.
        if (!std::exchange(tookStopFrame_, true))
            context_->lastFrame->keep(frame);
    } else if (context_->liveMode.isOn()) {
        // The frame must be stored before frameWasKept() reports it, or a waiting reader could
        // find the previous one.
        context_->lastFrame->keep(frame);
        context_->liveMode.frameWasKept();
    }
}

void TQScannerViewController::setCommandEndTime(Seconds time)
{
    if (options_.aimerFrames)
        options_.aimerFrames->setCommandEndTime(time);
}

void TQScannerViewController::resetFocusTimer(int seconds)
{
    // Stored even without a session, so that the next initCapture() starts the timer with it. A
    // period below 1 just cancels the running timer.
    context_->settings.setFocusTimePeriod(seconds);
    focusTimer_.cancel();
    if (seconds >= 1 && session_)
        focusTimer_.startRepeating(Seconds(seconds), [this] { reFocus(*device_); });
}

void TQScannerViewController::onVideoStart()
{
    if (!std::exchange(videoRunning_, true) && device_)
        focusContinuously(*device_);
}

bool TQScannerViewController::hasTorch() const
{
    return device_ && device_->features().torch;
}

void TQScannerViewController::setTorch(bool on)
{
    if (!hasTorch())
        return;
    switchTorch(*device_, on);
    // The button shows what the device reports and not what was asked for, so a failed switch does
    // not leave it lit.
    setSelected(ownControls.flashButton, device_->isTorchOn());
}

void TQScannerViewController::toggleTorch()
{
    if (!hasTorch())
        return;
    setTorch(!device_->isTorchOn());
    focusContinuously(*device_);
}

void TQScannerViewController::updateTorch()
{
    setShown(ownControls.flashButton, context_->settings.isFlashEnabled() && hasTorch());
}

void TQScannerViewController::updateDigitalZoom()
{
    const bool canZoom = session_ && zoomLevels_;
    // Disabling zoom in the settings hides the button only; a stored level is still applied below.
    setShown(ownControls.zoomButton, canZoom && context_->settings.isZoomEnabled());
    const int level = ScannerSettings::getCurrentZoomLevel();
    if (!canZoom || level < 0 || level > kHighestZoomLevel)
        return;

    const double factors[] = {1, zoomLevels_->first / 100.0, zoomLevels_->second / 100.0};
    // Percent become factors, so 400 is 4.0, which a camera with a maximum of 3 cuts to 3.
    // std::clamp needs that maximum to be at least 1.
    device_->setZoomFactor(std::clamp(factors[level], 1.0, session_->settings().format.maxZoomFactor));
}

void TQScannerViewController::doZoomToggle()
{
    const int level = ScannerSettings::getCurrentZoomLevel();
    // Goes 0, 1, 2 and back to 0; a level above 2 also returns to 0.
    ScannerSettings::setCurrentZoomLevel(level >= kHighestZoomLevel ? 0 : level + 1);
    updateDigitalZoom();
}

void TQScannerViewController::refreshOverlay()
{
    const int mode = context_->settings.getOverlayMode();
    // Detaching first also covers the modes in which the overlay is not attached again.
    context_->overlay->removeFromPreviewLayer();
    if (mode == ScannerSettings::kDrawnOverlay)
        context_->overlay->addToPreviewLayer(prevLayer_);
    setShown(ownControls.cameraOverlay, mode == ScannerSettings::kImageOverlay);
}

void TQScannerViewController::doClose()
{
    // Taken before closing, so the listener is still told if that leads to unload(), which resets
    // `delegate`.
    const auto listener = delegate.lock();
    disappear();
    removeFromParent();
    if (listener)
        listener->scanningFinished({.typeName = "Cancel"});
}

void TQScannerViewController::alertDidDismiss(int buttonIndex)
{
    if (buttonIndex == 0)
        startScanning();
}

bool TQScannerViewController::shouldAutorotate() const
{
    return shouldAutorotateToInterfaceOrientation(Application::shared().interfaceOrientation());
}

bool TQScannerViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const
{
    return (supportedInterfaceOrientations() & orientationBit(orientation)) != 0;
}

FrameOrientation TQScannerViewController::frameOrientation() const
{
    // The camera counts as well as the interface, so front and back can need different turns.
    return frameOrientationFor(Application::shared().interfaceOrientation(), context_->settings.usesFrontCamera());
}

void TQScannerViewController::recordFraming()
{
    context_->lastFrame->setFraming({frameOrientation(), view()->frame().size()});
}

void TQScannerViewController::willRotate()
{
    if (prevLayer_)
        prevLayer_->setQuarterTurns(quarterTurnsFor(frameOrientation()));
    // The preview turns at once, but the framing includes the view's size, which is read only
    // after the delay.
    rotationTimer_.start(kRotationSettleTime, [this] { recordFraming(); });
}

} // namespace skaldo
