#pragma once

#include "camera/aimer/aimer.h"
#include "camera/camera_handler.h"

#include <deque>
#include <functional>
#include <memory>

namespace skaldo {

/**
 * Switches and configures the KR-7 for a camera handler whose scanner may be running. An operation holds decoding off,
 * talks to the accessory, and switches the aimer on again if the scanner is still there.
 *
 * Operations run one after the other, in order. Each calls its completion exactly once, with a failure if the link
 * refuses it, and keeps this and the handler alive until then. Main thread only, but for create().
 */
class AimerControl : public std::enable_shared_from_this<AimerControl> {
public:
    using Completion = std::function<void(bool succeeded)>;

    /** Also serves the handler's torch button and frame selection. */
    static std::shared_ptr<AimerControl> create(std::shared_ptr<TQCameraHandler> handler);

    /** Sends nothing unless a scanner is attached in kCameraModeAimer. Switching off hides the scanner's view. */
    void toggleAimer(bool on, Task completion);

    /** Sends the aimer's intensity, or 0. */
    void aimerEnableAimerLight(bool on, Completion completion);
    /** Sets the torch button and the handler's illumination states, and puts them back if the accessory fails. */
    void aimerEnableAimerIllumination(bool on, Completion completion);

    // These send what the handler's params() hold. An intensity there first moves to its nearest step.
    void aimerChangeAimerIntensity(Completion completion);
    void aimerChangeIlluminationIntensity(Completion completion);
    void aimerChangeModulation(Completion completion);
    void aimerChangeTimeout(Completion completion);
    /** Writes all of them and reads them back. The params() keep the intensities that were read. */
    void aimerChangeConfig(Completion completion);

    void aimerGetConfig(Aimer::Callback<kr7::ConfigResult> completion);

    // These do not switch the aimer on again.
    void aimerGetIdentity(Aimer::Callback<kr7::IdModelResult> completion);
    void aimerGetPresence(Completion completion);
    void aimerSetCommunicationSpeed(int speed, Completion completion);

    /** Runs the task when the operations so far have ended. */
    void whenIdle(Task task);
    bool isAimerBusy() const { return running_ != nullptr; }

private:
    /** Hands the completion to the link. */
    using Command = std::function<Aimer::SendResult(Aimer::Completion)>;

    explicit AimerControl(std::shared_ptr<TQCameraHandler> handler) : handler_(std::move(handler)) {}

    /** Each operation ends with finish(). */
    void submit(Task operation);
    void submitAfterDecoding(Task operation);
    void submitWithoutResume(Command command, Completion completion);
    void submitSetting(Command command, Completion completion);
    void serveOperations();
    void afterDecoding(Task task);
    void finish(const Task& completion);
    void resumeAndFinish(Task completion);
    void resumeIfAttached(Task then);

    void switchOn(const Task& completion);
    void switchOff(const Task& completion);
    void resumeAimer(const Completion& completion);
    void restartBlinkPrediction();
    void switchIllumination(bool on, const Completion& completion);
    void verifyConfig(const kr7::AimerConfig& sent, const Completion& completion);

    void startAimerResetter();
    void stopAimerResetter();
    void resetContinuousAimer();

    CameraHandlerParams& params() { return handler_->params(); }
    Aimer::Device device() const { return handler_->getCaptureDevice(); }
    bool scansWithAimer();
    void setBusyMark(bool busy);

    const std::shared_ptr<TQCameraHandler> handler_;
    std::deque<Task> waiting_;
    /** This object, for as long as an operation runs. */
    std::shared_ptr<AimerControl> running_;
    /** Switches the aimer on again each time that its own time-out has run. */
    Timer resetter_;
};

} // namespace skaldo
