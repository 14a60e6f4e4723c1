/*
 * Tells the time and sleeps by the replaced clock if one is set, and by the system's clocks
 * otherwise.
 */
#include <skaldo/clock.h>

#include "platform/immortal.h"
#include "platform/replaceable.h"
#include "platform/tasks/activity.h"
#include "platform/tasks/alarms.h"
#include "platform/timer.h"

#include <thread>

namespace skaldo {
namespace {

Replaceable<std::shared_ptr<Clock>>& replacedClock()
{
    return immortal<Replaceable<std::shared_ptr<Clock>>>();
}

} // namespace

void setClock(std::shared_ptr<Clock> clock)
{
    // The swap happens inside changeAlarmClock(), which reads the time on both sides of it. The
    // old clock ends up in `clock`, so this reference to it is dropped only after the locks are
    // released.
    changeAlarmClock(clock == nullptr, [&] { clock = replacedClock().replace(std::move(clock)); });
}

SteadyTime steadyNow()
{
    const auto clock = replacedClock().get();
    return clock ? clock->steadyNow() : std::chrono::steady_clock::now();
}

WallTime wallNow()
{
    const auto clock = replacedClock().get();
    return clock ? clock->wallNow() : std::chrono::system_clock::now();
}

Seconds uptime()
{
    return steadyNow().time_since_epoch();
}

void sleepFor(Seconds duration)
{
    if (const auto clock = replacedClock().get())
        clock->sleepFor(duration);
    else
        std::this_thread::sleep_for(boundedDuration(duration));
}

} // namespace skaldo
