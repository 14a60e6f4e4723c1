#pragma once

#include "platform/task_queue.h"

#include <skaldo/clock.h>

#include <mutex>

namespace skaldo {

/** The steady time as a number, for formulas and stored time stamps. */
Seconds uptime();

/** Blocks the calling thread for a time on the library's clock. */
void sleepFor(Seconds duration);

/**
 * Runs a task on a queue after a time on the library's clock. Starting it again replaces the task and its time, and
 * destroying it cancels it. Any thread may use it, and so may its own task.
 */
class Timer {
public:
    explicit Timer(TaskQueue queue = TaskQueue::main()) : queue_(std::move(queue)) {}
    ~Timer() { cancel(); }

    void start(Seconds delay, Task task);
    /** Firings that a busy queue misses are merged into one. */
    void startRepeating(Seconds interval, Task task) { startRepeating(interval, interval, std::move(task)); }
    void startRepeating(Seconds firstDelay, Seconds interval, Task task);

    /** The task will not start after this, even if it is already due. A run that has begun is not waited for. */
    void cancel();
    /** Whether the task is still to start, or to start again. */
    bool isActive() const;

private:
    void replace(Seconds delay, std::optional<Seconds> interval, Task task);

    const TaskQueue queue_;
    mutable std::mutex mutex_;
    DelayedWork work_;
};

} // namespace skaldo
