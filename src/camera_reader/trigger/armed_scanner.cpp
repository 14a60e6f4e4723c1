#include "camera_reader/trigger/armed_scanner.h"

#include "platform/host_services.h"

namespace skaldo {
namespace {

// Lets the camera settle, so that a read's image is not one of its very first frames.
constexpr Seconds kDelayForImages{0.05};
// In a continuous scan, the read ends this much before the aimer's own time runs out.
constexpr Seconds kAimerTimeoutLead{0.1};

} // namespace

ArmedScanner::ArmedScanner(CameraReader& reader, Task onTimeout)
    : reader_(reader), handler_(*reader.handler), onTimeout_(std::move(onTimeout))
{
    handler_.changeState(ScannerState::Idle);
    handler_.overlay().removeFromPreviewLayer();
    if (reader_.switches.useSWTrigger) {
        startWithSoftTrigger();
        return;
    }
    startDecoding(reader_.settings.shouldDisplayResultOfType(kResultTypeImage) ? kDelayForImages : Seconds{});
    if (reader_.settings.useTimeout())
        restartTimeout();
}

void ArmedScanner::resumeDecoding()
{
    if (decoding_)
        handler_.changeState(ScannerState::Scanning);
}

void ArmedScanner::restartTimeout()
{
    if (!softTrigger_) {
        handler_.resetProgressViewWithDuration(reader_.settings.integer(kSettingScanTimeout));
        timeoutTimer_.start(timeout(), onTimeout_);
    } else if (reader_.usesAimer()) {
        softTrigger_->startRing(timeout());
    } else if (decoding_) {
        softTrigger_->startRing(timeout(), [this] {
            pauseDecoding();
            ++reader_.triggersMissed;
        });
    }
}

void ArmedScanner::willStop() const
{
    if (reader_.usesAimer() && softTrigger_ && decoding_)
        soundPlayer()->play(kSoundScanStopped);
}

void ArmedScanner::startWithSoftTrigger()
{
    softTrigger_.emplace(*handler_.scannerView(), [this] { softTriggerButtonEvent(); });
    // The aimer's time runs from the start of the scanner, pressed or not.
    if (reader_.usesAimer()) {
        restartTimeout();
        timeoutTimer_.start(timeout() - (reader_.settings.isContinuous() ? kAimerTimeoutLead : Seconds{}), onTimeout_);
    }
}

void ArmedScanner::startDecoding(Seconds delay)
{
    decoding_ = true;
    switchTorch(true);
    handler_.overlay().addToPreviewLayer(handler_.getPreviewLayer());
    if (delay > Seconds{})
        startTimer_.start(delay, [this] { resumeDecoding(); });
    else
        resumeDecoding();
}

void ArmedScanner::pauseDecoding()
{
    decoding_ = false;
    soundPlayer()->play(kSoundScanStopped);
    handler_.changeState(ScannerState::Idle);
    handler_.overlay().removeFromPreviewLayer();
    switchTorch(false);
    softTrigger_->setSelected(false);
    if (!reader_.usesAimer())
        softTrigger_->removeRing();
}

void ArmedScanner::softTriggerButtonEvent()
{
    if (decoding_) {
        pauseDecoding();
        return;
    }
    startDecoding({});
    soundPlayer()->play(kSoundScanStarted);
    softTrigger_->setSelected(true);
    if (reader_.settings.useTimeout() && !reader_.usesAimer())
        restartTimeout();
}

void ArmedScanner::switchTorch(bool on)
{
    if (!reader_.usesAimer() && reader_.isInternalLightEnabled())
        handler_.turnFlash(on);
}

} // namespace skaldo
