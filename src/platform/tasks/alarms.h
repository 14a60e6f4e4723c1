#pragma once

#include "platform/task_queue.h"

#include <skaldo/clock.h>

#include <optional>

namespace skaldo {

/** Posts the task to the queue after `delay` and then, if there is one, at every `interval`. */
DelayedWork setAlarm(TaskQueue queue, Seconds delay, std::optional<Seconds> interval, Task task);

/** When the next alarm is due, on the library's clock. */
std::optional<SteadyTime> nextAlarmTime();

/** Carries the alarms over to the clock that `change` installs. Only real time wakes them by itself. */
void changeAlarmClock(bool isRealTime, const Task& change);

} // namespace skaldo
