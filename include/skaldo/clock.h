/**
 * The one clock behind every timer, time-out and time stamp of the library.
 *
 * Any thread may call these functions, and a Clock is called from any thread. The library shares ownership of the clock
 * until it is replaced. Nothing here fails.
 */
#pragma once

#include <skaldo/export.h>

#include <chrono>
#include <memory>

namespace skaldo {

using Seconds = std::chrono::duration<double>;
using SteadyTime = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

/** A source of time that takes the place of the system's, for tests and simulations. */
class SKALDO_EXPORT Clock {
public:
    virtual ~Clock() = default;

    /** Never runs backwards. */
    virtual SteadyTime steadyNow() const = 0;
    virtual WallTime wallNow() const = 0;
    /** Returns once this much time has passed on the clock. */
    virtual void sleepFor(Seconds duration) = 0;
};

/**
 * Replaces the clock; null brings the system's back. Armed timers keep the time they had left. Under a replaced clock
 * they fire only from clockDidAdvance().
 */
SKALDO_EXPORT void setClock(std::shared_ptr<Clock> clock);

/** Hands the timers that are now due to their queues. */
SKALDO_EXPORT void clockDidAdvance();

SKALDO_EXPORT SteadyTime steadyNow();
SKALDO_EXPORT WallTime wallNow();

} // namespace skaldo
