#include <skaldo/clock.h>

#include "platform/immortal.h"
#include "platform/tasks/activity.h"
#include "platform/tasks/alarms.h"
#include "platform/timer.h"

#include <mutex>
#include <thread>

namespace skaldo {
namespace {

struct ReplacedClock {
    std::mutex mutex;
    std::shared_ptr<Clock> clock;
};

std::shared_ptr<Clock> replacedClock()
{
    auto& replaced = immortal<ReplacedClock>();
    const std::lock_guard lock(replaced.mutex);
    return replaced.clock;
}

} // namespace

void setClock(std::shared_ptr<Clock> clock)
{
    changeAlarmClock(clock == nullptr, [&] {
        auto& replaced = immortal<ReplacedClock>();
        const std::lock_guard lock(replaced.mutex);
        replaced.clock.swap(clock);
    });
}

SteadyTime steadyNow()
{
    const auto clock = replacedClock();
    return clock ? clock->steadyNow() : std::chrono::steady_clock::now();
}

WallTime wallNow()
{
    const auto clock = replacedClock();
    return clock ? clock->wallNow() : std::chrono::system_clock::now();
}

Seconds uptime()
{
    return steadyNow().time_since_epoch();
}

void sleepFor(Seconds duration)
{
    if (const auto clock = replacedClock())
        clock->sleepFor(duration);
    else
        std::this_thread::sleep_for(boundedDuration(duration));
}

} // namespace skaldo
