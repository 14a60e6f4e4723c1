#include "camera_reader/trigger/volume_trigger.h"

#include "platform/host_services.h"

namespace skaldo {
namespace {

constexpr Seconds kArmingDelay{0.5};
constexpr Seconds kDebounceTime{0.5};

// At either end of the scale one button would change nothing, so the volume is first moved off it.
constexpr float kLowestVolume = 0.01f;
constexpr float kHighestVolume = 0.99f;
constexpr Seconds kVolumeMoveDelay{1.0};
constexpr Seconds kArmingDelayAfterMove{1.1};

} // namespace

VolumeTrigger::VolumeTrigger(std::function<void()> onPress) : onPress_(std::move(onPress)), buttons_(volumeButtons())
{
    if (!buttons_->activate(callbacks_.guard([this](float volume) { volumeChanged(volume); })))
        return;

    systemVolume_ = buttons_->volume();
    const bool isAtEnd = systemVolume_ == 0 || systemVolume_ == 1;
    if (isAtEnd) {
        systemVolume_ = systemVolume_ == 0 ? kLowestVolume : kHighestVolume;
        volumeTimer_.start(kVolumeMoveDelay, [this] { updateVolume(); });
    }
    armingTimer_.start(isAtEnd ? kArmingDelayAfterMove : kArmingDelay, [this] { listening_ = true; });
}

VolumeTrigger::~VolumeTrigger()
{
    buttons_->deactivate();
}

void VolumeTrigger::volumeChanged(float volume)
{
    if (!listening_ || volume == systemVolume_)
        return;
    updateVolume();
    if (debounceTimer_.isActive())
        return;
    debounceTimer_.start(kDebounceTime, [] {});
    onPress_();
}

void VolumeTrigger::updateVolume()
{
    buttons_->setVolume(systemVolume_);
}

} // namespace skaldo
