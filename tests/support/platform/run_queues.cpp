#include "support/platform/run_queues.h"

#include "platform/tasks/activity.h"

#include <skaldo/main_queue.h>

#include <gtest/gtest.h>

namespace skaldo::test {

bool runUntil(const std::function<bool()>& condition, Seconds limit)
{
    // Other threads can make the condition true without posting anything.
    constexpr Seconds kCheckInterval{0.0005};

    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        drainMainQueue(kCheckInterval);
    }
    return true;
}

void runUntilIdle()
{
    EXPECT_TRUE(runMainQueueUntilIdle(kPatience)) << "the queues never became idle";
}

} // namespace skaldo::test
