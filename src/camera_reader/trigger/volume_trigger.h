#pragma once

#include "camera_reader/callback_scope.h"
#include "platform/timer.h"

#include <skaldo/host_services.h>

#include <functional>
#include <memory>

namespace skaldo {

/** Makes the volume buttons a trigger for as long as it lives, and undoes what they do to the volume. Main queue only.
 */
class VolumeTrigger {
public:
    explicit VolumeTrigger(std::function<void()> onPress);
    ~VolumeTrigger();

private:
    void volumeChanged(float volume);
    void updateVolume();

    const std::function<void()> onPress_;
    const std::shared_ptr<VolumeButtons> buttons_;
    /** The volume to go back to. */
    float systemVolume_ = 0;
    bool listening_ = false;
    Timer armingTimer_;
    Timer volumeTimer_;
    /** Presses are ignored while it runs. */
    Timer debounceTimer_;
    CallbackScope callbacks_;
};

} // namespace skaldo
