#pragma once

#include "camera/controls/scanner_controls.h"
#include "camera/controls/timeout_bar.h"
#include "camera/decoder_result.h"
#include "camera/scanner_presenter.h"
#include "camera/scanner_view_controller.h"
#include "camera/scanning_rects.h"

#include <deque>
#include <functional>
#include <memory>

namespace skaldo {

/** Posted on the main thread, without an object, when the scanner's close button is tapped. */
inline constexpr const char* kCloseButtonNotification = "btnCloseAction";

/** The camera mode in which the KR-7 aimer accessory is clipped on. */
inline constexpr int kCameraModeAimer = 2;

/** What the connector tells its camera handler. Most of it counts from the next start. */
struct CameraHandlerParams {
    int param_tqQMRCameraMode = 0;
    bool param_tqShowPreview = false;
    bool param_tqShowFlash = false;
    bool param_tqShowZoom = false;
    bool param_tqShowClose = false;
    bool param_tqUseSWTrigger = false;
    bool param_tqContinuousScanning = false;
    bool appIsActive = false;

    /** Search all that the preview shows, whatever the two rectangles say. */
    bool param_tqUseAutoRect = false;
    /** In percent of the preview, as the user sees it. Changes count from setDecoderROI(). */
    ViewRect decoderROI;
    /** Likewise. All zeros leaves the engine's target as it is. */
    ViewRect targetRectWindow;

    /** The accessory's illumination as it is, and as it is to be when the aimer is switched on. */
    bool param_tqAimerFlashState = false;
    bool param_tqAimerFlashStartState = false;
    int param_tqAimerIntensity = 0;    /**< percent */
    int param_tqAimerIllumination = 0; /**< percent */
    int param_tqAimerModulation = 0;
    int param_tqAimerTimeout = 0; /**< seconds */
    int param_tqAimerFWVersion = 0;
};

/** What the handler needs of the accessory in kCameraModeAimer. */
struct AimerHooks {
    AimerFrameSelector::LightTest showsAimerLight;
    /**
     * The torch button's action. It sets the button's state and param_tqAimerFlashState, and puts them back if the
     * accessory fails. The button takes no taps until the completion has run, on the main queue.
     */
    std::function<void(bool on, std::function<void(bool succeeded)> completion)> enableIllumination;
};

/**
 * Drives the camera for a connector: makes a scanner for every scan, shows it with its controls, and takes it down.
 * Use it on the main thread, except where a function says otherwise.
 */
class TQCameraHandler : public std::enable_shared_from_this<TQCameraHandler> {
public:
    using Completion = std::function<void()>;

    /** Any thread may make a handler and release it. It ends on the main queue, where it takes its scanner down. */
    static std::shared_ptr<TQCameraHandler> create();

    CameraHandlerParams& params() { return params_; }
    ScannerSettings& settings() { return context_->settings; }
    PreviewOverlay& overlay() { return *context_->overlay; }
    LiveMode& liveMode() { return context_->liveMode; }
    ScannerControls& controls() { return controls_; }
    void setAimerHooks(AimerHooks hooks) { aimerHooks_ = std::move(hooks); }

    // Any thread may start and stop. The requests are carried out one after the other, in order, and each completion
    // runs on the main thread, before the call returns if nothing is in its way. A completion may be empty.

    /**
     * Shows a scanner in the view, or over the whole screen for null. One that is in this view already stays; any other
     * is stopped first. A new scanner is idle: it decodes only after changeState(). If the camera cannot be opened,
     * kDecoderResultNotification is posted before the completion runs, and the scanner is attached all the same.
     */
    void startScannerIn(std::shared_ptr<View> view, Completion completion);
    /** Decoding ends at once. The scanner stays attached for another 60 ms, in which it takes its last frame. */
    void stopScan(Completion completion);

    bool isScannerAttached() const { return scannerAttached_; }
    /** Whether the attached scanner is in those 60 ms. */
    bool isStopping() const { return stopTimer_.isActive(); }
    ScannerState getState() const { return scanner_ ? scanner_->state() : ScannerState::None; }
    /** Does nothing without a scanner, or while isStopping(). */
    void changeState(ScannerState state);

    // Null without a scanner.
    const std::shared_ptr<TQScannerViewController>& tqScannerVC() const { return scanner_; }
    std::shared_ptr<View> scannerView() const { return scanner_ ? scanner_->view() : nullptr; }
    std::shared_ptr<PreviewLayer> getPreviewLayer() const { return scanner_ ? scanner_->prevLayer() : nullptr; }
    std::shared_ptr<CameraDevice> getCaptureDevice() const { return scanner_ ? scanner_->device() : nullptr; }

    /** Any thread may call these two. Getting a camera's frame converts it, which takes some milliseconds. */
    CameraFrame getLastFrame() const { return context_->lastFrame->get(); }
    void setLastFrame(Image image) { context_->lastFrame->keep(std::move(image)); }

    /** Gives the engine the rectangles of params() for what this preview shows. Null does nothing. */
    void setAutoRect(const std::shared_ptr<PreviewLayer>& preview);
    /** The same for the attached scanner, if there is one. */
    void setDecoderROI();
    /** From percent of the upright picture to percent of the camera's frame. */
    ViewRect getRectForCurrentOrientation(const ViewRect& rect) const;
    /** The preview's width over its height at the last setAutoRect(); 0 before the first. */
    float getScannerRatio() const { return scannerRatio_; }
    /** The size in camera pixels of what a preview in this view, or for null on the whole screen, shows. */
    ViewSize getCameraFOV(const View* view);

    void toggleZoomAtLevel(int level);
    void toggleZoom();
    static int getCurrentZoomLevel() { return ScannerSettings::getCurrentZoomLevel(); }
    void turnFlash(bool on);
    void toggleFlash();
    static void closeButtonAction();
    /** Seconds between two refocusings, for this scanner and the next ones; 0 ends them. */
    void resetFocusTimer(int seconds);
    void resetProgressViewWithDuration(int seconds) { timeoutBar_.restart(Seconds(seconds)); }

private:
    struct Request {
        enum class Kind { Start, Stop };

        Kind kind;
        std::shared_ptr<View> view;
        Completion completion;
    };

    TQCameraHandler();
    ~TQCameraHandler();

    void submit(Request request);
    void serveRequests();
    void serveStart(Request request);
    void serveStop(Completion completion);

    TQScannerViewController::Options scannerOptions() const;
    void attach(View* hostView);
    void addButtons(bool fullScreen);
    void detach();
    void toggleAimerIllumination();
    bool usesAimer() const { return params_.param_tqQMRCameraMode == kCameraModeAimer; }
    int quarterTurns() const;

    const std::shared_ptr<ScannerContext> context_ = std::make_shared<ScannerContext>();
    CameraHandlerParams params_;
    AimerHooks aimerHooks_;

    std::deque<Request> requests_;
    bool serving_ = false;
    std::shared_ptr<TQScannerViewController> scanner_;
    bool scannerAttached_ = false;
    float scannerRatio_ = 0;

    ScannerPresenter presenter_;
    ScannerControls controls_;
    TimeoutBar timeoutBar_;
    Timer stopTimer_;
    Timer viewFinderTimer_;
};

} // namespace skaldo
