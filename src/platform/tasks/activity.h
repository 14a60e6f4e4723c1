#pragma once

#include "platform/task_queue.h"

#include <skaldo/clock.h>

#include <string_view>

namespace skaldo {

/** Counts a task as outstanding. Every call is matched by one runCountedTask(). */
void countTask();

/** Runs the task, unless the process is exiting, and releases what it holds before it stops counting. */
void runCountedTask(Task task, std::string_view queueLabel);

/**
 * Runs the main queue, or off the main thread just waits, until no task is left but those that the caller is inside of.
 * Armed timers and bytes under way on a socket do not count. False if `limit` of real time passes first.
 */
bool runMainQueueUntilIdle(Seconds limit);

/** Once true, no more tasks start, and queues take no new ones. */
bool isExiting();

/** For waits and deadlines: not negative, not NaN, and far from overflowing a time point. */
std::chrono::nanoseconds boundedDuration(Seconds duration);

} // namespace skaldo
