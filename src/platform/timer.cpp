#include "platform/timer.h"

#include "platform/tasks/alarms.h"

namespace skaldo {

void Timer::start(Seconds delay, Task task)
{
    replace(delay, std::nullopt, std::move(task));
}

void Timer::startRepeating(Seconds firstDelay, Seconds interval, Task task)
{
    replace(firstDelay, interval, std::move(task));
}

void Timer::cancel()
{
    std::unique_lock lock(mutex_);
    const auto work = std::exchange(work_, {});
    lock.unlock();
    work.cancel();
}

bool Timer::isActive() const
{
    std::unique_lock lock(mutex_);
    const auto work = work_;
    lock.unlock();
    return work.isPending();
}

void Timer::replace(Seconds delay, std::optional<Seconds> interval, Task task)
{
    // The lock spans the arming, so that a task which starts at once finds its own work here. It does not span the
    // cancelling, which destroys what the old task holds.
    std::unique_lock lock(mutex_);
    const auto previous = std::exchange(work_, setAlarm(queue_, delay, interval, std::move(task)));
    lock.unlock();
    previous.cancel();
}

} // namespace skaldo
