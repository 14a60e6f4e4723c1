#pragma once

#include "camera/aimer/aimer_control.h"
#include "camera_reader/callback_scope.h"
#include "camera_reader/settings/reader_settings.h"

#include <memory>

namespace skaldo {

struct AimerLights {
    int aimerIntensity = 0; /**< percent */
    int modulation = 0;
    int illuminationIntensity = 0; /**< percent */
};

/**
 * The KR-7 as a camera reader knows it. It keeps the reader's settings, the camera handler and the cache in step with
 * what the accessory has confirmed, and leaves them as they were when that fails. No completion runs after this is
 * gone. Main queue only.
 */
class AimerAccessory {
public:
    using Completion = AimerControl::Completion;

    AimerAccessory(const std::shared_ptr<TQCameraHandler>& handler, ReaderSettings& settings);
    ~AimerAccessory() { closeSession(); }

    AimerControl& control() { return *control_; }
    const AimerLights& lights() const { return lights_; }

    // The steps of a connect. The camera may run from the first until closeSession().
    void checkPresence(Completion completion);
    /** From the cache if that is allowed and has all of it, else from the accessory. */
    void loadConfiguration(bool mayUseCache, const Completion& completion);
    void closeSession();

    void changeAimerIntensity(int percent, Completion completion);
    void changeModulation(int modulation, Completion completion);
    void changeIlluminationIntensity(int percent, Completion completion);
    void changeLights(const AimerLights& lights, Completion completion);
    void changeTimeout(int seconds, Completion completion);
    void enableAimerLight(bool on, Completion completion);
    /** Takes ON or OFF, in any case. */
    void enableIllumination(std::string argument, Completion completion);

    /** Updates lights() and the scan's time-out. */
    void readLights(Completion completion);
    /** The identity goes to the cache. */
    void readIdentity(Completion completion);

    /** Forgets the lights, and that the cache can serve a connect. */
    void clearAimerCache();
    /** Reads the configuration anew. */
    void getAimerCache(Completion completion);

private:
    bool loadFromCache();
    void completeConfiguration(const kr7::ConfigResult& read, Completion completion);
    void adoptConfiguration(const kr7::ConfigResult& read);
    void adoptIllumination(std::string_view state);
    void adoptTimeout(int seconds);
    void adoptLights(const AimerLights& lights);
    void handLightsOn(const AimerLights& lights);

    /** A completion for the control that first runs the task that fits the outcome. */
    Completion conclude(Completion completion, Task onSuccess, Task onFailure = {});

    TQCameraHandler& handler_;
    CameraHandlerParams& params_;
    ReaderSettings& settings_;
    const std::shared_ptr<AimerControl> control_;

    AimerLights lights_;
    bool comunicationSessionStarted_ = false;
    CallbackScope callbacks_;
};

} // namespace skaldo
