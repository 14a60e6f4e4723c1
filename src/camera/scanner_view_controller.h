#pragma once

#include "camera/camera_frame.h"
#include "camera/capture/aimer_frame_selector.h"
#include "camera/capture/frame_decoder.h"
#include "camera/capture/live_mode.h"
#include "camera/overlay/preview_overlay.h"
#include "camera/scanner_settings.h"
#include "platform/camera/capture_session.h"
#include "platform/camera/preview_layer.h"
#include "platform/timer.h"

#include <skaldo/subscription.h>
#include <skaldo/view_controller.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace skaldo {

/** What the scanners of one camera handler share, one after the other. */
struct ScannerContext {
    ScannerSettings settings;
    LiveMode liveMode;
    std::shared_ptr<PreviewOverlay> overlay = std::make_shared<PreviewOverlay>();
    std::shared_ptr<LastFrame> lastFrame = std::make_shared<LastFrame>();
};

class ScanningFinishedDelegate {
public:
    virtual ~ScanningFinishedDelegate() = default;

    /** When the user closes the scanner, the result is empty but for its typeName, "Cancel". */
    virtual void scanningFinished(const TQResult& result) = 0;
};

/** Owns the camera for one scan: shows its preview, and hands its frames to the decoder. Main thread only. */
class TQScannerViewController : public ViewController {
public:
    struct Options {
        bool showPreview = false;
        bool adjustExposure = false;
        /** With the KR-7, which frames are decoded and shown. */
        std::optional<AimerFrameSelector> aimerFrames;
    };

    /** What a scanner that is used without a camera handler may have in its view. Each may be missing. */
    struct OwnControls {
        std::shared_ptr<View> cameraOverlay;
        std::shared_ptr<Button> closeButton;
        std::shared_ptr<Button> flashButton;
        std::shared_ptr<Button> zoomButton;
    };

    /** Makes the engine give result records, which the scanner relies on. */
    static void initDecoder();

    TQScannerViewController(std::shared_ptr<ScannerContext> context, Options options);

    /** Sets the camera up without starting it, or posts kDecoderResultNotification with true. */
    void initCapture();
    void deinitCapture();
    /** Lets go of the camera, the controls and the delegate. */
    void unload();

    /** Null without a camera. */
    const std::shared_ptr<CameraDevice>& device() const { return device_; }
    const std::shared_ptr<PreviewLayer>& prevLayer() const { return prevLayer_; }
    /** Zero if the camera has none of the usual resolutions. */
    ViewSize cameraResolution() const { return cameraResolution_; }

    ScannerState state() const { return decoder_->state(); }
    void setState(ScannerState state) { decoder_->setState(state); }
    void startScanning();
    void stopScanning();
    void revertToNormal();
    /** See FrameDecoder. */
    void onDecoderStopped(std::function<void()> completion) { decoder_->onDecoderStopped(std::move(completion)); }

    /** While this is set, no frame is decoded. */
    bool tqAimerComunicationInProgress() const { return aimerBusy_; }
    void setTqAimerComunicationInProgress(bool busy) { aimerBusy_ = busy; }
    /** See AimerFrameSelector. */
    void setCommandEndTime(Seconds time);

    void resetFocusTimer(int seconds);
    void onVideoStart();
    void onVideoStop() { videoRunning_ = false; }
    void toggleTorch();
    void updateTorch();
    void updateDigitalZoom();
    void refreshOverlay();

    /** Steps through no zoom, the first step and the second. */
    void doZoomToggle();
    void doFlashToggle() { toggleTorch(); }
    void doClose();
    /** The first button of an alert scans on. */
    void alertDidDismiss(int buttonIndex);

    unsigned supportedInterfaceOrientations() const { return context_->settings.interfaceOrientations(); }
    bool shouldAutorotate() const;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const;

    OwnControls ownControls;
    std::weak_ptr<ScanningFinishedDelegate> delegate;
    std::map<std::string, std::any> customParams;

protected:
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

private:
    void captureOutput(const VideoFrame& frame);
    void keepFrameIfWanted(const VideoFrame& frame);
    bool admitAndShow(const VideoFrame& frame);

    void makePreview();
    void setUpZoom();
    void dropCapture();
    bool hasTorch() const;
    void setTorch(bool on);
    FrameOrientation frameOrientation() const;
    void recordFraming();
    void willRotate();

    const std::shared_ptr<ScannerContext> context_;
    Options options_;
    const std::shared_ptr<FrameDecoder> decoder_;

    std::shared_ptr<CameraDevice> device_;
    std::unique_ptr<CaptureSession> session_;
    std::shared_ptr<PreviewLayer> prevLayer_;
    ViewSize cameraResolution_;
    /** Nothing if the camera cannot zoom. */
    std::optional<ZoomLevels> zoomLevels_;

    bool aimerBusy_ = false;
    bool showsNextGoodFrame_ = true;
    bool tookStopFrame_ = false;
    bool videoRunning_ = false;

    Timer focusTimer_;
    Timer rotationTimer_;
    Subscription rotations_;
};

} // namespace skaldo
