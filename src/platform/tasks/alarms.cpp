/*
 * Keeps delayed and repeating work in one schedule, ordered by due time. Once an alarm is due, it
 * leaves the map and a call to fire() is posted to its queue, where begin() decides under the lock
 * whether the task still runs and arms a repeating alarm again. On real time the I/O thread wakes
 * the schedule for the earliest alarm; a replaced clock has to report its progress through
 * clockDidAdvance().
 */
#include "platform/tasks/alarms.h"

#include "platform/immortal.h"
#include "platform/tasks/activity.h"
#include "platform/tasks/threads.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace skaldo {

/** Owned by the schedule while it waits, and by its queue from when it is due. The schedule's lock guards it. */
struct Alarm {
    TaskQueue queue;
    std::optional<std::chrono::nanoseconds> interval;
    /** Null once cancelled or, without an interval, once started. */
    std::shared_ptr<const Task> task;
    // Equals the alarm's key in the map while it waits, since cancel() looks it up by this time.
    SteadyTime due;
};

namespace {

// Keeps a repeating alarm without a sensible interval from monopolising its queue.
constexpr std::chrono::nanoseconds kShortestInterval = std::chrono::microseconds(100);

/** Tasks are run and destroyed outside the lock, because what they hold may own timers. */
class Schedule {
public:
    void add(const std::shared_ptr<Alarm>& alarm, Seconds delay)
    {
        const std::lock_guard lock(mutex_);
        // Read under the lock, so that changeClock() cannot swap the clock before the alarm is
        // inserted.
        const auto now = steadyNow();
        insert(alarm, now + boundedDuration(delay));
        postAlarmsDueBy(now);
    }

    void cancel(const std::shared_ptr<Alarm>& alarm)
    {
        // Declared before the lock and so destroyed after its release; the other order would
        // destroy the task with the mutex held.
        std::shared_ptr<const Task> task;
        const std::lock_guard lock(mutex_);
        task = std::move(alarm->task);
        // Alarms may share a due time, so the pointer tells them apart. One that is already posted
        // is not found here, but its emptied task stops fire().
        const auto [first, last] = waiting_.equal_range(alarm->due);
        const auto entry = std::find_if(first, last, [&](const auto& each) { return each.second == alarm; });
        if (entry != last)
            waiting_.erase(entry);
    }

    bool isPending(const Alarm& alarm)
    {
        const std::lock_guard lock(mutex_);
        return alarm.task != nullptr;
    }

    void postDueAlarms()
    {
        const std::lock_guard lock(mutex_);
        postAlarmsDueBy(steadyNow());
    }

    std::optional<SteadyTime> nextTime()
    {
        const std::lock_guard lock(mutex_);
        return waiting_.empty() ? std::nullopt : std::optional(waiting_.begin()->first);
    }

    void changeClock(bool isRealTime, const Task& change)
    {
        const std::lock_guard lock(mutex_);
        const auto before = steadyNow();
        change();
        const auto now = steadyNow();
        isRealTime_ = isRealTime;
        // Keeps the time each alarm has left: due at 130 s when the old clock shows 100 s and the
        // new one 5 s, it moves to 35 s. The map is emptied first because insert() refills it
        // during the loop.
        for (const auto& [due, alarm] : std::exchange(waiting_, {}))
            insert(alarm, now + (due - before));
        postAlarmsDueBy(now);
    }

private:
    void insert(const std::shared_ptr<Alarm>& alarm, SteadyTime due)
    {
        alarm->due = due;
        waiting_.emplace(due, alarm);
    }

    void postAlarmsDueBy(SteadyTime now)
    {
        if (isExiting())
            return;
        while (!waiting_.empty() && waiting_.begin()->first <= now) {
            const auto alarm = std::move(waiting_.extract(waiting_.begin()).mapped());
            alarm->queue.async([this, alarm] { fire(alarm); });
        }
        // If the earliest alarm is cancelled, its wake-up still comes, finds nothing due and
        // requests the next one.
        if (isRealTime_ && !waiting_.empty())
            requestWakeUp(waiting_.begin()->first, clockDidAdvance);
    }

    void fire(const std::shared_ptr<Alarm>& alarm)
    {
        // This shared pointer keeps the task alive while it runs, even if it cancels its own
        // alarm.
        if (const auto task = begin(alarm); task && *task)
            (*task)();
    }

    /** A repeating alarm is armed again only now, so that at most one firing waits on a busy queue. */
    std::shared_ptr<const Task> begin(const std::shared_ptr<Alarm>& alarm)
    {
        const std::lock_guard lock(mutex_);
        if (!alarm->task || !alarm->interval)
            return std::move(alarm->task);

        const auto now = steadyNow();
        // Skips missed firings but keeps the rhythm: with an interval of 10 s, an alarm due at 100
        // s that starts at 124 s is 24 s late, 24 % 10 is 4, and the next is due at 124 + 10 - 4 =
        // 130 s.
        const auto lateness = std::max(now - alarm->due, SteadyTime::duration::zero());
        insert(alarm, now + *alarm->interval - lateness % *alarm->interval);
        postAlarmsDueBy(now);
        return alarm->task;
    }

    std::mutex mutex_;
    std::multimap<SteadyTime, std::shared_ptr<Alarm>> waiting_;
    bool isRealTime_ = true;
};

} // namespace

DelayedWork setAlarm(TaskQueue queue, Seconds delay, std::optional<Seconds> interval, Task task)
{
    const auto alarm = std::make_shared<Alarm>(Alarm{std::move(queue)});
    alarm->task = std::make_shared<const Task>(std::move(task));
    // A zero, negative or NaN interval comes out of boundedDuration() as 0; the lower bound keeps
    // begin() from dividing by it.
    if (interval)
        alarm->interval = std::max(boundedDuration(*interval), kShortestInterval);
    immortal<Schedule>().add(alarm, delay);
    return DelayedWork(alarm);
}

std::optional<SteadyTime> nextAlarmTime()
{
    return immortal<Schedule>().nextTime();
}

void changeAlarmClock(bool isRealTime, const Task& change)
{
    immortal<Schedule>().changeClock(isRealTime, change);
}

void clockDidAdvance()
{
    immortal<Schedule>().postDueAlarms();
}

void DelayedWork::cancel() const
{
    if (const auto alarm = alarm_.lock())
        immortal<Schedule>().cancel(alarm);
}

bool DelayedWork::isPending() const
{
    const auto alarm = alarm_.lock();
    return alarm && immortal<Schedule>().isPending(*alarm);
}

} // namespace skaldo
