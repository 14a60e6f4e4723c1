#include "camera/aimer/aimer_control.h"

#include "camera/aimer/intensity_steps.h"
#include "camera/aimer/link_tables.h"
#include "platform/log.h"

#include <utility>

namespace skaldo {
namespace {

/** Runs the command, and completes even if the link refuses it. */
template <typename Command>
void send(const Command& command, const AimerControl::Completion& completion)
{
    const auto onResult = [completion](const kr7::CommandCompletedResult& result) { completion(result.succeeded()); };
    if (command(onResult) != Aimer::SendResult::Started)
        completion(false);
}

/** Likewise for a request. */
template <typename Result, typename Completion>
void ask(Aimer::SendResult (*request)(Aimer::Callback<Result>), const Completion& completion)
{
    if (request(completion) != Aimer::SendResult::Started) {
        Result failure;
        failure.status = kr7::CommandStatus::Unreadable;
        completion(failure);
    }
}

} // namespace

std::shared_ptr<AimerControl> AimerControl::create(std::shared_ptr<TQCameraHandler> handler)
{
    std::shared_ptr<AimerControl> control(new AimerControl(std::move(handler)));
    control->handler_->setAimerHooks({
        .showsAimerLight = Aimer::AimerOnImageBuffer,
        .enableIllumination =
            [weakControl = std::weak_ptr(control)](bool on, Completion completion) {
                if (const auto self = weakControl.lock())
                    self->aimerEnableAimerIllumination(on, std::move(completion));
            },
    });
    return control;
}

void AimerControl::submit(Task operation)
{
    waiting_.push_back(std::move(operation));
    serveOperations();
}

void AimerControl::submitAfterDecoding(Task operation)
{
    submit([this, operation = std::move(operation)] { afterDecoding(operation); });
}

void AimerControl::submitWithoutResume(Command command, Completion completion)
{
    submit([this, command = std::move(command), completion = std::move(completion)] {
        send(command, [this, completion](bool succeeded) { finish(std::bind_front(completion, succeeded)); });
    });
}

void AimerControl::submitSetting(Command command, Completion completion)
{
    submitAfterDecoding([this, command = std::move(command), completion = std::move(completion)] {
        send(command, [this, completion](bool succeeded) { resumeAndFinish(std::bind_front(completion, succeeded)); });
    });
}

void AimerControl::serveOperations()
{
    if (running_ || waiting_.empty())
        return;
    const Task operation = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = shared_from_this();
    setBusyMark(true);
    operation();
}

void AimerControl::afterDecoding(Task task)
{
    if (handler_->isScannerAttached())
        handler_->tqScannerVC()->onDecoderStopped(std::move(task));
    else
        task();
}

void AimerControl::finish(const Task& completion)
{
    setBusyMark(false);
    const auto self = std::move(running_);
    if (completion)
        completion();
    serveOperations();
}

void AimerControl::resumeAndFinish(Task completion)
{
    resumeIfAttached([this, completion = std::move(completion)] { finish(completion); });
}

void AimerControl::resumeIfAttached(Task then)
{
    // Without a scanner, the aimer stays as the operation left it.
    if (handler_->isScannerAttached())
        resumeAimer([then = std::move(then)](bool) { then(); });
    else
        then();
}

void AimerControl::whenIdle(Task task)
{
    submit([this, task = std::move(task)] { finish(task); });
}

void AimerControl::setBusyMark(bool busy)
{
    if (const auto& scanner = handler_->tqScannerVC())
        scanner->setTqAimerComunicationInProgress(busy);
}

bool AimerControl::scansWithAimer()
{
    return handler_->isScannerAttached() && params().param_tqQMRCameraMode == kCameraModeAimer;
}

void AimerControl::toggleAimer(bool on, Task completion)
{
    submit([this, on, completion = std::move(completion)] {
        if (!scansWithAimer()) {
            logMessage("NOT ATTACHED");
            finish(completion);
        } else if (on) {
            logMessage("TURN AIMER ON");
            afterDecoding([this, completion] { switchOn(completion); });
        } else {
            switchOff(completion);
        }
    });
}

void AimerControl::switchOn(const Task& completion)
{
    const bool illumination = params().param_tqAimerFlashStartState;
    params().param_tqAimerFlashState = illumination;
    handler_->controls().setTorchSelected(illumination);

    send([&](auto onResult) { return Aimer::AimerOn(illumination, device(), onResult); },
         [this, completion](bool) {
             restartBlinkPrediction();
             if (params().param_tqContinuousScanning)
                 startAimerResetter();
             logMessage("TURN AIMER ON COMPLETED");
             finish(completion);
         });
}

void AimerControl::switchOff(const Task& completion)
{
    logMessage("TURN AIMER OFF");
    handler_->scannerView()->setHidden(true);
    stopAimerResetter();

    const auto sendOff = [this, completion] {
        send([&](auto onResult) { return Aimer::AimerOff(device(), onResult); },
             [this, completion](bool) {
                 logMessage("TURN AIMER OFF COMPLETED");
                 finish(completion);
             });
    };
    // An application that is no longer active may lose the torch at any moment.
    if (params().appIsActive)
        afterDecoding(sendOff);
    else
        sendOff();
}

void AimerControl::resumeAimer(const Completion& completion)
{
    if (!scansWithAimer()) {
        logMessage("RESUME - SCANNER NOT ACTIVE");
        completion(true);
        return;
    }

    logMessage("RESUME AIMER");
    const auto command = [&](auto onResult) {
        if (params().param_tqAimerFWVersion < kr7::kFirmwareWithIlluminationSwitch)
            return Aimer::AimerOn(device(), onResult);
        return Aimer::AimerOn(params().param_tqAimerFlashState, device(), onResult);
    };
    send(command, [this, completion](bool succeeded) {
        restartBlinkPrediction();
        logMessage("RESUME AIMER COMPLETED");
        completion(succeeded);
    });
}

void AimerControl::restartBlinkPrediction()
{
    if (const auto& scanner = handler_->tqScannerVC())
        scanner->setCommandEndTime(kr7::commandEndTime());
}

void AimerControl::startAimerResetter()
{
    stopAimerResetter();
    if (params().param_tqAimerTimeout < 1)
        return;
    logMessage("Started aimer resetter");
    resetter_.startRepeating(Seconds(params().param_tqAimerTimeout), [this] { resetContinuousAimer(); });
}

void AimerControl::stopAimerResetter()
{
    if (resetter_.isActive())
        logMessage("STOPPED aimer resetter");
    resetter_.cancel();
}

void AimerControl::resetContinuousAimer()
{
    logMessage("reached resetContinuousAimer");
    if (!handler_->isScannerAttached() || isAimerBusy())
        return;
    submitAfterDecoding([this] {
        logMessage("resetContinuousAimer");
        send([&](auto onResult) { return Aimer::AimerOn(params().param_tqAimerFlashState, device(), onResult); },
             [this](bool) { finish(nullptr); });
    });
}

void AimerControl::aimerEnableAimerLight(bool on, Completion completion)
{
    submitSetting(
        [this, on](auto onResult) {
            return Aimer::SetAimerIntensity(on ? params().param_tqAimerIntensity : 0, device(), onResult);
        },
        std::move(completion));
}

void AimerControl::aimerEnableAimerIllumination(bool on, Completion completion)
{
    submit([this, on, completion = std::move(completion)] {
        const auto conclude = [this, completion, before = params(),
                               wasSelected = handler_->controls().isTorchSelected()](bool succeeded) {
            if (!succeeded) {
                params().param_tqAimerFlashState = before.param_tqAimerFlashState;
                params().param_tqAimerFlashStartState = before.param_tqAimerFlashStartState;
                handler_->controls().setTorchSelected(wasSelected);
            }
            finish(std::bind_front(completion, succeeded));
        };
        handler_->controls().setTorchSelected(on);
        params().param_tqAimerFlashState = on;
        afterDecoding([this, on, conclude] { switchIllumination(on, conclude); });
    });
}

void AimerControl::switchIllumination(bool on, const Completion& completion)
{
    const auto aimerOff = [this](auto onResult) { return Aimer::AimerOff(device(), onResult); };
    const auto setIntensity = [this](int intensity, bool state) {
        return
            [=, this](auto onResult) { return Aimer::SetIlluminationIntensity(intensity, state, device(), onResult); };
    };
    const auto resume = [this, completion](bool succeeded) {
        resumeAimer([completion, succeeded](bool) { completion(succeeded); });
    };
    const auto resumeIfStillAttached = [this, completion](bool succeeded) {
        resumeIfAttached([completion, succeeded] { completion(succeeded); });
    };

    const int firmware = params().param_tqAimerFWVersion;
    const int intensity = params().param_tqAimerIllumination;
    if (firmware < kr7::kFirmwareWithIlluminationSwitch) {
        // Without a switch, off is an intensity of 0.
        send(aimerOff, [=](bool) { send(setIntensity(on ? intensity : 0, false), resumeIfStillAttached); });
    } else if (!handler_->isScannerAttached()) {
        params().param_tqAimerFlashStartState = on;
        send(setIntensity(intensity, on), completion);
    } else if (firmware == kr7::kFirmwareWithIlluminationSwitch) {
        send(aimerOff, resume);
    } else {
        resumeAimer(completion);
    }
}

void AimerControl::aimerChangeAimerIntensity(Completion completion)
{
    params().param_tqAimerIntensity = kr7::getClosestIntTo(params().param_tqAimerIntensity, kr7::AIMER_LOOKUP);
    aimerEnableAimerLight(true, std::move(completion));
}

void AimerControl::aimerChangeIlluminationIntensity(Completion completion)
{
    submitSetting(
        [this](auto onResult) {
            int& intensity = params().param_tqAimerIllumination;
            intensity = kr7::getClosestIntTo(intensity, kr7::illuminationLookup);
            return Aimer::SetIlluminationIntensity(intensity, handler_->controls().isTorchSelected(), device(),
                                                   onResult);
        },
        std::move(completion));
}

void AimerControl::aimerChangeModulation(Completion completion)
{
    submitSetting(
        [this](auto onResult) { return Aimer::SetBlinkRate(params().param_tqAimerModulation, device(), onResult); },
        std::move(completion));
}

void AimerControl::aimerChangeTimeout(Completion completion)
{
    submitSetting(
        [this](auto onResult) { return Aimer::SetTimeout(params().param_tqAimerTimeout, device(), onResult); },
        std::move(completion));
}

void AimerControl::aimerChangeConfig(Completion completion)
{
    submitAfterDecoding([this, completion = std::move(completion)] {
        CameraHandlerParams& wanted = params();
        wanted.param_tqAimerIntensity = kr7::getClosestIntTo(wanted.param_tqAimerIntensity, kr7::AIMER_LOOKUP);
        wanted.param_tqAimerIllumination =
            kr7::getClosestIntTo(wanted.param_tqAimerIllumination, kr7::illuminationLookup);
        const kr7::AimerConfig config{wanted.param_tqAimerIntensity, wanted.param_tqAimerIllumination,
                                      wanted.param_tqAimerFlashState, wanted.param_tqAimerModulation,
                                      wanted.param_tqAimerTimeout};

        send([&](auto onResult) { return Aimer::SetConfig(config, device(), onResult); },
             [this, config, completion](bool written) {
                 if (written)
                     verifyConfig(config, completion);
                 else
                     finish(std::bind_front(completion, false));
             });
    });
}

void AimerControl::verifyConfig(const kr7::AimerConfig& sent, const Completion& completion)
{
    ask(Aimer::GetDeviceConfig, [this, sent, completion](const kr7::ConfigResult& read) {
        params().param_tqAimerIntensity = read.config.aimerIntensity;
        params().param_tqAimerIllumination = read.config.illuminationIntensity;
        resumeAndFinish(std::bind_front(completion, read.succeeded() && kr7::readBackMatches(sent, read.config)));
    });
}

void AimerControl::aimerGetConfig(Aimer::Callback<kr7::ConfigResult> completion)
{
    submitAfterDecoding([this, completion = std::move(completion)] {
        ask(Aimer::GetDeviceConfig, [this, completion](const kr7::ConfigResult& result) {
            resumeAndFinish(std::bind_front(completion, result));
        });
    });
}

void AimerControl::aimerGetIdentity(Aimer::Callback<kr7::IdModelResult> completion)
{
    submit([this, completion = std::move(completion)] {
        ask(Aimer::GetDeviceIDModel,
            [this, completion](const kr7::IdModelResult& result) { finish(std::bind_front(completion, result)); });
    });
}

void AimerControl::aimerGetPresence(Completion completion)
{
    submitWithoutResume(Aimer::GetDevicePresence, std::move(completion));
}

void AimerControl::aimerSetCommunicationSpeed(int speed, Completion completion)
{
    submitWithoutResume(std::bind_front(Aimer::SetCommunicationSpeed, speed, nullptr), std::move(completion));
}

} // namespace skaldo
