/*
 * Checks how the main queue, serial queues and the background pool order their work and wait for
 * one another. Main queue work runs on the host's thread, either inside runMainQueue() or through
 * drainMainQueue() when the host's event loop sees the descriptor readable. Work on the other
 * queues goes on beside the test, which therefore calls runUntilIdle() or sync() before it looks
 * at results.
 */
#include "platform/task_queue.h"

#include "platform/timer.h"
#include "support/platform/captured_log.h"
#include "support/platform/run_queues.h"

#include <skaldo/main_queue.h>

#include <gmock/gmock.h>
#include <poll.h>

#include <atomic>
#include <latch>
#include <numeric>
#include <thread>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

bool mainQueueIsReadable()
{
    pollfd watched{.fd = mainQueueDescriptor(), .events = POLLIN};
    return poll(&watched, 1, 0) == 1;
}

TEST(MainQueue, RunsWorkFromOtherThreadsOnTheHostsThreadUntilStopped)
{
    std::vector<std::thread::id> threads;
    TaskQueue::background().async([&] {
        EXPECT_FALSE(TaskQueue::main().isCurrent());
        postToMainQueue([&] { threads.push_back(std::this_thread::get_id()); });
        // sync() returns after the earlier post has run, so the two push_back calls can't overlap
        // although they are on different threads, and the vector needs no lock.
        threads.push_back(TaskQueue::main().sync([] { return std::this_thread::get_id(); }));
        stopMainQueue();
    });
    runMainQueue();
    EXPECT_THAT(threads, ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));
}

TEST(MainQueue, FitsIntoAHostsEventLoop)
{
    runUntilIdle();
    EXPECT_FALSE(mainQueueIsReadable());

    int runs = 0;
    postToMainQueue([&] {
        ++runs;
        postToMainQueue([&] { ++runs; });
    });
    // One drain runs what was waiting when it began. The nested post is left for the second pass,
    // so runs is 1 and then 2, and the descriptor stays readable in between.
    for (const int expected : {1, 2}) {
        ASSERT_TRUE(mainQueueIsReadable());
        EXPECT_TRUE(drainMainQueue());
        EXPECT_EQ(runs, expected) << "work that keeps posting must not starve the host";
    }
    EXPECT_FALSE(mainQueueIsReadable());
    EXPECT_FALSE(drainMainQueue());
}

TEST(SerialQueue, KeepsOrderAcrossAsyncAndSyncAndOutlivesItsHandle)
{
    std::vector<int> order;
    std::vector<int> expected(2000);
    std::iota(expected.begin(), expected.end(), 0);
    {
        const auto queue = TaskQueue::serial("order");
        for (const int i : expected) {
            const auto record = [&order, i] { order.push_back(i); };
            // Every seventh number goes in by sync(), which must wait for the async work before
            // it: 7 runs after 1 to 6. The last sync() is 1995, so 1996 to 1999 may still be
            // queued when the handle goes.
            i % 7 == 0 ? queue.sync(record) : queue.async(record);
        }
    }
    runUntilIdle();
    EXPECT_EQ(order, expected);
}

TEST(SerialQueue, ExcludesCallersOnManyThreads)
{
    const auto queue = TaskQueue::serial("counter");
    // A plain int will do, because a serial queue runs one piece of work at a time. Each of the
    // 500 tasks adds 2.
    int count = 0;
    for (int i = 0; i < 500; ++i) {
        TaskQueue::background().async([&] {
            queue.async([&] { ++count; });
            queue.sync([&] { ++count; });
        });
    }
    runUntilIdle();
    EXPECT_EQ(count, 1000);
}

TEST(SerialQueue, SyncDoesNotDeadlockOnAQueueThatTheCallerIsOn)
{
    const auto outer = TaskQueue::serial("outer");
    const auto inner = TaskQueue::serial("inner");
    int result = 0;
    // The innermost call asks for outer while outer's own work is waiting further up the same
    // chain of sync() calls. Looking just at the innermost queue, which is inner, would miss that
    // and wait forever.
    outer.async([&] { result = outer.sync([&] { return inner.sync([&] { return outer.sync([] { return 7; }); }); }); });
    runUntilIdle();
    EXPECT_EQ(result, 7);
    // The main thread is itself waiting in outer.sync() here, so work for the main queue has to
    // get through regardless.
    EXPECT_EQ(outer.sync([] { return TaskQueue::main().sync([] { return 8; }); }), 8);
    EXPECT_FALSE(outer.isCurrent());
}

TEST(TaskQueue, BlockedWorkHoldsUpNeitherThePoolNorOtherQueues)
{
    constexpr int kQueues = 20;
    constexpr int kPoolTasks = 4;
    // Opens once all 24 pieces of work are waiting in it together, so the test hangs if blocked
    // work uses up the threads. The serial queues must also be separate ones in spite of their
    // common name.
    std::latch allRunning(kQueues + kPoolTasks);
    for (int i = 0; i < kPoolTasks; ++i)
        TaskQueue::background().async([&] { allRunning.arrive_and_wait(); });
    for (int i = 0; i < kQueues; ++i)
        TaskQueue::serial("blocked").async([&] { allRunning.arrive_and_wait(); });
    runUntilIdle();
}

TEST(TaskQueue, SurvivesWorkThatThrows)
{
    const CapturedLog log;
    const auto queue = TaskQueue::serial("fragile");
    const auto fail = [] { throw std::runtime_error("out of luck"); };
    // Nobody waits for async() work, so its exception goes to the log, while sync() hands its own
    // to the caller. The later sync() calls also make sure that the async work is over before the
    // log is read.
    queue.async(fail);
    EXPECT_THROW(queue.sync(fail), std::runtime_error);
    EXPECT_EQ(queue.sync([] { return 1; }), 1);
    EXPECT_THAT(log.text(), HasSubstr("out of luck"));
}

// Runs in the death test's child process, where an abort() shows up as an exit other than code 0.
[[noreturn]] void exitWhileBusy()
{
    static std::atomic<int> running = 0;
    static std::atomic<bool> started = false;
    const auto queue = TaskQueue::serial("busy");
    queue.async([] {
        ++running;
        started = true;
        // Nothing runs the main queue in this process, so this waits until exit brings the call to
        // return. The decrement after it must happen before used is destroyed.
        TaskQueue::main().sync([] {});
        --running;
    });
    // Queued behind the waiting task, so it must be dropped at exit and never start. The same goes
    // for the main queue's work below.
    queue.async([] { std::abort(); });
    postToMainQueue([] { std::abort(); });
    Timer timer(TaskQueue::background());
    timer.startRepeating(1ms, [] {});
    while (!started)
        std::this_thread::yield();

    // Younger than anything of the library's, and so the first static object to go.
    static const struct UsedByTasks {
        ~UsedByTasks()
        {
            if (running != 0)
                std::abort();
        }
    } used;
    std::exit(0);
}

TEST(TaskQueueDeathTest, ExitEndsRunningWorkBeforeStaticObjectsGoAndDropsTheRest)
{
    // This style starts the test program afresh for the child instead of only forking, which
    // matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWhileBusy(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace skaldo::test
