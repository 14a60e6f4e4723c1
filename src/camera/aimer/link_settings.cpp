#include "camera/aimer/link_settings.h"

#include <skaldo/user_defaults.h>

#include <algorithm>

namespace skaldo::kr7 {
namespace {

constexpr std::string_view kKeyWakeupDelay = "wakeupDelay";
constexpr std::string_view kKeySpeed = "cmdSpeed";
constexpr std::string_view kKeyFlashIntensity = "flashIntensity";
constexpr std::string_view kKeyFirmware = "kr7fw";
constexpr std::string_view kKeyCommandEndTime = "commandEndTime";

constexpr std::int64_t kDefaultWakeupDelay = 61;    // milliseconds
constexpr std::int64_t kDefaultFlashIntensity = 50; // percent
constexpr int kDefaultFirmware = 6;

} // namespace

PulseSettings PulseSettings::load()
{
    UserDefaults defaults = UserDefaults::standard();
    const auto percent = defaults.integer(kKeyFlashIntensity);
    if (!percent)
        defaults.set(kKeyFlashIntensity, kDefaultFlashIntensity);

    return {
        .wakeupDelay = std::chrono::milliseconds(defaults.integer(kKeyWakeupDelay).value_or(kDefaultWakeupDelay)),
        .cmdSpeedMultiplier = defaults.real(kKeySpeed).value_or(1),
        .flashIntensity = std::clamp(static_cast<float>(percent.value_or(kDefaultFlashIntensity)) / 100, 0.1f, 1.0f),
    };
}

void resetWakeupDelay()
{
    if (UserDefaults defaults = UserDefaults::standard(); defaults.contains(kKeyWakeupDelay))
        defaults.remove(kKeyWakeupDelay);
}

int fwVersion()
{
    return static_cast<int>(UserDefaults::standard().integer(kKeyFirmware).value_or(kDefaultFirmware));
}

void setFwVersion(int firmware)
{
    UserDefaults::standard().set(kKeyFirmware, std::int64_t{firmware});
}

Seconds commandEndTime()
{
    return Seconds(UserDefaults::standard().real(kKeyCommandEndTime).value_or(0));
}

void setCommandEndTime(Seconds time)
{
    UserDefaults::standard().set(kKeyCommandEndTime, time.count());
}

} // namespace skaldo::kr7
