#include "camera/camera_handler.h"

#include "camera/capture/camera_setup.h"
#include "platform/ui/geometry.h"

#include <skaldo/notification_center.h>

#include <utility>

namespace skaldo {
namespace {

// Long enough for one more frame, which becomes the picture of a read that found nothing.
constexpr Seconds kStopDelay{0.06};
constexpr Seconds kViewFinderDelay{0.1};

void complete(const TQCameraHandler::Completion& completion)
{
    if (completion)
        completion();
}

void runOnMainThread(Task task)
{
    if (TaskQueue::main().isCurrent())
        task();
    else
        TaskQueue::main().async(std::move(task));
}

/** Holds a flag up for as long as it lives, even if a completion throws. */
class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;
    ~RaisedFlag() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

std::shared_ptr<TQCameraHandler> TQCameraHandler::create()
{
    return {new TQCameraHandler,
            [](const TQCameraHandler* handler) { runOnMainThread([handler] { delete handler; }); }};
}

TQCameraHandler::TQCameraHandler()
{
    applyWholeFrameRect();
}

TQCameraHandler::~TQCameraHandler()
{
    controls_.removeButtons();
    if (scanner_)
        detach();
}

void TQCameraHandler::startScannerIn(std::shared_ptr<View> view, Completion completion)
{
    submit({Request::Kind::Start, std::move(view), std::move(completion)});
}

void TQCameraHandler::stopScan(Completion completion)
{
    submit({Request::Kind::Stop, nullptr, std::move(completion)});
}

void TQCameraHandler::submit(Request request)
{
    runOnMainThread([weakSelf = weak_from_this(), request = std::move(request)]() mutable {
        if (const auto self = weakSelf.lock()) {
            self->requests_.push_back(std::move(request));
            self->serveRequests();
        }
    });
}

void TQCameraHandler::serveRequests()
{
    // Completions and observers may submit further requests, which then wait for their turn.
    if (serving_)
        return;
    const RaisedFlag serving(serving_);
    while (!requests_.empty() && !isStopping()) {
        Request request = std::move(requests_.front());
        requests_.pop_front();
        if (request.kind == Request::Kind::Start)
            serveStart(std::move(request));
        else
            serveStop(std::move(request.completion));
    }
}

void TQCameraHandler::serveStart(Request request)
{
    if (!scanner_) {
        attach(request.view.get());
    } else if (!request.view || scanner_->view()->parent() != request.view) {
        requests_.push_front(std::move(request));
        serveStop(nullptr);
        return;
    }
    complete(request.completion);
}

void TQCameraHandler::serveStop(Completion completion)
{
    turnFlash(false);
    controls_.removeButtons();
    if (!scanner_) {
        complete(completion);
        return;
    }

    scanner_->setState(ScannerState::Stopping);
    // Served again once the scanner is gone, when all that is left to do is to complete.
    requests_.push_front({Request::Kind::Stop, nullptr, std::move(completion)});
    stopTimer_.start(kStopDelay, [weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock()) {
            self->detach();
            self->serveRequests();
        }
    });
}

TQScannerViewController::Options TQCameraHandler::scannerOptions() const
{
    TQScannerViewController::Options options{.showPreview = params_.param_tqShowPreview,
                                             .adjustExposure = !usesAimer()};
    if (usesAimer())
        options.aimerFrames.emplace(params_.param_tqAimerFWVersion, params_.param_tqAimerModulation,
                                    aimerHooks_.showsAimerLight);
    return options;
}

void TQCameraHandler::attach(View* hostView)
{
    scanner_ = std::make_shared<TQScannerViewController>(context_, scannerOptions());
    presenter_.present(scanner_, hostView);
    scanner_->setState(ScannerState::Idle);
    scanner_->view()->setHidden(!params_.param_tqShowPreview);
    setAutoRect(scanner_->prevLayer());
    if (hostView || params_.param_tqShowPreview)
        addButtons(hostView == nullptr);
    scannerAttached_ = true;
}

void TQCameraHandler::addButtons(bool fullScreen)
{
    const auto device = getCaptureDevice();
    const bool torchEnabled = params_.param_tqShowFlash && device && device->features().torch;
    if (params_.param_tqShowFlash && usesAimer())
        controls_.setTorchSelected(params_.param_tqAimerFlashState);

    // The actions are cleared before the handler ends.
    controls_.addButtonsOnTopOfView(*scanner_->view(), {.fullScreen = fullScreen,
                                                        .zoom = {params_.param_tqShowZoom, [this] { toggleZoom(); }},
                                                        .torch = {torchEnabled, [this] { toggleFlash(); }},
                                                        .close = {params_.param_tqShowClose, closeButtonAction}});
    timeoutBar_.setView(controls_.current().timeoutBar);
    viewFinderTimer_.start(kViewFinderDelay, [this, fullScreen] {
        overlay().addViewFinderToView(controls_.current().container, fullScreen);
    });
}

void TQCameraHandler::detach()
{
    const auto scanner = std::exchange(scanner_, nullptr);
    scannerAttached_ = false;
    viewFinderTimer_.cancel();
    timeoutBar_.setView(nullptr);
    scanner->stopScanning();
    presenter_.dismiss(*scanner);
    scanner->unload();
}

void TQCameraHandler::changeState(ScannerState state)
{
    if (scanner_ && !isStopping())
        scanner_->setState(state);
}

void TQCameraHandler::setAutoRect(const std::shared_ptr<PreviewLayer>& preview)
{
    if (!preview)
        return;
    const ViewSize size = preview->frame().size().empty() ? preview->uprightVideoSize() : preview->frame().size();
    scannerRatio_ = static_cast<float>(size.width / size.height);

    if (params_.param_tqUseAutoRect) {
        applyAutoRect(*preview);
    } else {
        applyRegionOfInterest(*preview, params_.decoderROI);
        if (params_.targetRectWindow != ViewRect{})
            applyTargetWindow(*preview, params_.targetRectWindow);
    }
    overlay().updateOverlay();
}

void TQCameraHandler::setDecoderROI()
{
    if (scannerAttached_)
        setAutoRect(scanner_->prevLayer());
}

int TQCameraHandler::quarterTurns() const
{
    return quarterTurnsFor(
        frameOrientationFor(Application::shared().interfaceOrientation(), context_->settings.usesFrontCamera()));
}

ViewRect TQCameraHandler::getRectForCurrentOrientation(const ViewRect& rect) const
{
    return turnRectToFrame(rect, quarterTurns());
}

ViewSize TQCameraHandler::getCameraFOV(const View* view)
{
    auto scanner = scanner_;
    if (!scanner) {
        scanner = std::make_shared<TQScannerViewController>(context_, TQScannerViewController::Options{});
        scanner->initCapture();
    }
    const ViewSize viewSize = (view ? view : Application::shared().window().get())->frame().size();
    return visiblePart(turnSize(scanner->cameraResolution(), quarterTurns()), viewSize).size();
}

void TQCameraHandler::toggleZoomAtLevel(int level)
{
    ScannerSettings::setCurrentZoomLevel(level);
    if (scanner_)
        scanner_->updateDigitalZoom();
    controls_.showZoomLevel(level);
}

void TQCameraHandler::toggleZoom()
{
    if (scanner_)
        scanner_->doZoomToggle();
    controls_.showZoomLevel(getCurrentZoomLevel());
}

void TQCameraHandler::turnFlash(bool on)
{
    // In the aimer's mode, a torch that the button did not light is sending a command.
    if (usesAimer() && controls_.isTorchSelected() == on)
        return;
    controls_.setTorchSelected(on);
    if (const auto device = getCaptureDevice())
        switchTorch(*device, on);
}

void TQCameraHandler::toggleFlash()
{
    if (usesAimer()) {
        toggleAimerIllumination();
    } else if (scanner_) {
        scanner_->toggleTorch();
        controls_.setTorchSelected(!controls_.isTorchSelected());
    }
}

void TQCameraHandler::toggleAimerIllumination()
{
    if (!aimerHooks_.enableIllumination)
        return;
    controls_.setTorchInteractionEnabled(false);
    aimerHooks_.enableIllumination(!controls_.isTorchSelected(), [weakSelf = weak_from_this()](bool /*succeeded*/) {
        if (const auto self = weakSelf.lock())
            self->controls_.setTorchInteractionEnabled(true);
    });
}

void TQCameraHandler::closeButtonAction()
{
    NotificationCenter::shared().post(kCloseButtonNotification);
}

void TQCameraHandler::resetFocusTimer(int seconds)
{
    if (scanner_)
        scanner_->resetFocusTimer(seconds);
    else
        context_->settings.setFocusTimePeriod(seconds);
}

} // namespace skaldo
