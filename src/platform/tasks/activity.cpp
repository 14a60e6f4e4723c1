#include "platform/tasks/activity.h"

#include "platform/log.h"

#include <skaldo/main_queue.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <thread>

namespace skaldo {
namespace {

using namespace std::chrono_literals;

constexpr Seconds kLongestDuration = std::chrono::years(50);
constexpr Seconds kIdleCheckInterval = 100us;
// Long enough for a scan to end, short enough that a task which never does cannot hang the host.
constexpr Seconds kExitPatience = 2s;

std::atomic<int> outstandingTasks = 0;
thread_local int tasksOnThisThread = 0;
std::atomic<bool> exiting = false;

/** Lets the running tasks end before the static objects that they may use are destroyed. */
void windDown()
{
    if (!exiting.exchange(true))
        runMainQueueUntilIdle(kExitPatience);
}

struct WindDownAtThreadExit {
    ~WindDownAtThreadExit() { windDown(); }
};

// exit() destroys its thread's thread-local objects before any static one, whereas an atexit handler runs only after
// the static objects that are younger than it. The handler remains for an exit() on another thread.
[[maybe_unused]] const bool kWindsDownAtExit = [] {
    if (gettid() == getpid()) {
        thread_local const WindDownAtThreadExit guard;
    }
    return std::atexit(windDown) == 0;
}();

} // namespace

void countTask()
{
    ++outstandingTasks;
}

void runCountedTask(Task task, std::string_view queueLabel)
{
    ++tasksOnThisThread;
    try {
        if (task && !exiting)
            task();
    } catch (const std::exception& failure) {
        logMessage("A task on the queue {} failed: {}", queueLabel, failure.what());
    }
    task = nullptr;
    --tasksOnThisThread;
    --outstandingTasks;
}

bool runMainQueueUntilIdle(Seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + boundedDuration(limit);
    while (outstandingTasks > tasksOnThisThread) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (TaskQueue::main().isCurrent())
            drainMainQueue(kIdleCheckInterval);
        else
            std::this_thread::sleep_for(kIdleCheckInterval);
    }
    return true;
}

bool isExiting()
{
    return exiting;
}

std::chrono::nanoseconds boundedDuration(Seconds duration)
{
    if (duration > Seconds::zero())
        return std::chrono::round<std::chrono::nanoseconds>(std::min(duration, kLongestDuration));
    return {};
}

} // namespace skaldo
