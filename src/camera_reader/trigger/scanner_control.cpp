#include "camera_reader/trigger/scanner_control.h"

#include <skaldo/camera_reader_notifications.h>

namespace skaldo {
namespace {

// By then the host has laid its views out anew.
constexpr Seconds kRotationDelay{0.3};

void announceScanning(bool scanning)
{
    // In a turn of its own, so that nothing an observer does can disturb a start or a stop.
    TaskQueue::main().async([scanning] { NotificationCenter::shared().post(kTriggerNotification, scanning); });
}

} // namespace

ScannerControl::ScannerControl(CameraReader& reader, CommandIntake& intake, ResultReporter& reporter,
                               Task onCameraFailure)
    : reader_(reader),
      intake_(intake),
      reporter_(reporter),
      onCameraFailure_(std::move(onCameraFailure)),
      assembly_(reader, reporter)
{
}

ScannerControl::~ScannerControl()
{
    reader_.settings.set(kSettingLiveImageMode, 0);
    reader_.handler->liveMode().setOn(false);
    reader_.handler->overlay().removeFromPreviewLayer();
    if (reader_.handler->isScannerAttached())
        reader_.aimer.control().toggleAimer(false, [handler = reader_.handler] { handler->stopScan(nullptr); });
}

void ScannerControl::startScanner()
{
    if (closed_)
        return;
    submit([this] {
        armed_.reset();
        assembly_.reset();
        reader_.triggersMissed = 0;
        (reader_.settings.numCodesSetting() > 1 ? TQB_enableFlag : TQB_disableFlag)(kCodeMaskNone,
                                                                                    kGlobalFlagMultiCode);
        attach([this] { reader_.aimer.control().toggleAimer(true, callbacks_.guard([this] { beginRead(); })); });
    });
}

void ScannerControl::startLiveImage()
{
    if (closed_)
        return;
    reader_.handler->liveMode().setOn(true);
    submit([this] {
        if (armed_)
            endRead(OpenRead::Drop);
        else
            finishRequest();
    });
    submit([this] {
        attach([this] {
            reader_.handler->scannerView()->setHidden(!reader_.previewView);
            finishRequest();
        });
    });
}

void ScannerControl::stopScanner(OpenRead openRead)
{
    reader_.settings.set(kSettingLiveImageMode, 0);
    reader_.handler->liveMode().setOn(false);
    submit([this, openRead] { endRead(openRead); });
}

void ScannerControl::close()
{
    closed_ = true;
    if (isActive())
        stopScanner(OpenRead::Drop);
}

void ScannerControl::whenSettled(Task task)
{
    submit([this, task = std::move(task)] {
        reporter_.afterPendingImages([this, task] {
            task();
            finishRequest();
        });
    });
}

void ScannerControl::submit(Task request)
{
    requests_.push_back(std::move(request));
    serveRequests();
}

void ScannerControl::finishRequest()
{
    underWay_.reset();
    serveRequests();
}

void ScannerControl::serveRequests()
{
    // A request that finishes at once leaves the next one to this loop.
    if (std::exchange(serving_, true))
        return;
    while (!underWay_ && !requests_.empty()) {
        const Task request = std::move(requests_.front());
        requests_.pop_front();
        underWay_ = intake_.hold();
        request();
    }
    serving_ = false;
}

void ScannerControl::attach(Task completion)
{
    // Observed first, because a camera that cannot be opened says so while the scanner starts. Decoded frames are
    // announced on their workers.
    scannerCallbacks_.renew();
    const auto observer = scannerCallbacks_.guard([this](const Notification& note) { decodeNotification(note); });
    decoderResults_ = NotificationCenter::shared().observe(kDecoderResultNotification, [observer](const auto& note) {
        TaskQueue::main().async([observer, note] { observer(note); });
    });
    // A scanner that is replaced takes the torch from under whatever is being sent to the aimer.
    reader_.aimer.control().whenIdle(callbacks_.guard([this, completion = std::move(completion)] {
        reader_.handler->startScannerIn(reader_.previewView, callbacks_.guard(completion));
    }));
}

void ScannerControl::detach(Task completion)
{
    const auto onStopped = callbacks_.guard([this, completion = std::move(completion)] {
        decoderResults_.cancel();
        scannerCallbacks_.renew();
        reader_.handler->overlay().removeFromPreviewLayer();
        completion();
    });
    reader_.handler->changeState(ScannerState::Stopping);
    reader_.aimer.control().toggleAimer(false,
                                        callbacks_.guard([this, onStopped] { reader_.handler->stopScan(onStopped); }));
}

void ScannerControl::decodeNotification(const Notification& notification)
{
    if (const auto* codes = std::any_cast<std::vector<TQResult>>(&notification.object)) {
        if (armed_)
            takeCodes(*codes);
    } else if (const auto* failed = std::any_cast<bool>(&notification.object); failed && *failed) {
        onCameraFailure_();
    }
}

void ScannerControl::beginRead()
{
    armed_.emplace(reader_, [this] { stopScanner(OpenRead::Report); });
    announceScanning(true);
    finishRequest();
}

void ScannerControl::endRead(OpenRead openRead)
{
    const bool reportsRead = armed_ && openRead == OpenRead::Report;
    if (armed_)
        armed_->willStop();
    armed_.reset();

    detach([this, reportsRead] {
        if (reportsRead)
            assembly_.reportUnfinishedRead();
        else
            assembly_.reset();
        reporter_.afterPendingImages([this] {
            announceScanning(false);
            finishRequest();
        });
    });
}

void ScannerControl::takeCodes(std::vector<TQResult> codes)
{
    const bool isComplete = assembly_.addCodes(std::move(codes));
    if (!armed_)
        return;

    if (!isComplete) {
        armed_->resumeDecoding();
    } else if (!reader_.settings.isContinuous()) {
        stopScanner(OpenRead::Drop);
    } else {
        // Decoding waits for the images, or reads could come faster than they are encoded.
        reporter_.afterPendingImages(scannerCallbacks_.guard([this] {
            if (armed_)
                armed_->resumeDecoding();
        }));
        if (reader_.settings.useTimeout()) {
            armed_->restartTimeout();
            announceScanning(true);
        }
    }
}

void ScannerControl::didRotate()
{
    TQCameraHandler& handler = *reader_.handler;
    const auto preview = handler.getPreviewLayer();
    if (!preview)
        return;
    if (handler.settings().getOverlayMode() == ScannerSettings::kDrawnOverlay)
        handler.overlay().removeFromPreviewLayer();
    preview->setFrame(handler.scannerView()->bounds());

    rotationTimer_.start(kRotationDelay, [this, &handler] {
        handler.setDecoderROI();
        if (armed_ && armed_->isDecoding())
            handler.overlay().addToPreviewLayer(handler.getPreviewLayer());
    });
}

} // namespace skaldo
