/*
 * Tests timers, delayed work, sleeping and wall time, mainly against a ManualClock that replaces
 * the real clock while it lives. advance() runs work at its due times along the way, whereas
 * jump() moves the time and leaves due work waiting, to run late. The fixture's record notes the
 * elapsed seconds at each firing.
 */
#include "platform/timer.h"

#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"

#include <gmock/gmock.h>

#include <cmath>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

struct TimerTest : testing::Test {
    ManualClock clock;
    std::vector<double> firings;
    const Task record = [this] { firings.push_back(clock.elapsed().count()); };
};

TEST_F(TimerTest, StartingAgainMovesTheFiring)
{
    Timer timer(TaskQueue::serial("timer"));
    timer.start(2s, [] { FAIL(); });
    clock.advance(1s);
    // Replaces the first start: 2 s counted from 1 s makes it due at 3, and the work that was due
    // at 2 must not run.
    timer.start(2s, record);
    EXPECT_TRUE(timer.isActive());
    clock.advance(10s);
    EXPECT_THAT(firings, ElementsAre(3));
    EXPECT_FALSE(timer.isActive());
}

TEST_F(TimerTest, RepeatsOnItsBeatMergesMissedFiringsAndCanStopItself)
{
    Timer timer;
    // Fires at 10 and 11. The jump to 14.5 passes 12, 13 and 14, which merge into one firing at
    // 14.5, and the next comes at 15, back on the beat. The fourth firing cancels the timer from
    // inside its own work.
    timer.startRepeating(10s, 1s, [&] {
        record();
        if (firings.size() == 4)
            timer.cancel();
    });
    clock.advance(11s);
    clock.jump(3.5s);
    clock.advance(10s);
    EXPECT_THAT(firings, ElementsAre(10, 11, 14.5, 15));
}

TEST_F(TimerTest, CancellingStopsWorkThatIsAlreadyDueAndReleasesIt)
{
    // The work's capture shares ownership of held, so the count returns to 1 only if cancel()
    // destroys the work itself.
    const auto held = std::make_shared<int>();
    const auto work = TaskQueue::main().asyncAfter(1s, [this, held] { record(); });
    {
        Timer timer;
        timer.start(1s, record);
        clock.jump(2s);
    }
    work.cancel();
    EXPECT_EQ(held.use_count(), 1);
    runUntilIdle();
    EXPECT_THAT(firings, IsEmpty());
}

TEST_F(TimerTest, TakesAbsurdDelaysAsNowOrNever)
{
    TaskQueue::main().asyncAfter(-1s, record);
    // A negative or NaN delay counts as none, hence the two firings at 0.
    TaskQueue::main().asyncAfter(Seconds(NAN), record);
    Timer never;
    never.start(Seconds(INFINITY), record);
    clock.advance(24h);
    EXPECT_THAT(firings, ElementsAre(0, 0));
}

TEST_F(TimerTest, SleepAndWallTimeFollowTheReplacedClock)
{
    const auto before = uptime();
    sleepFor(1h);
    EXPECT_EQ(uptime() - before, 1h);
    EXPECT_EQ(wallNow(), ManualClock::kStart + 1h);
}

TEST(RealClock, FiresTimersInOrderAndNotEarlyAlsoAfterAnotherClock)
{
    std::vector<int> order;
    const auto start = std::chrono::steady_clock::now();
    {
        const ManualClock clock;
        // Set under the manual clock, which goes before either is due, so the real clock has to
        // take both over. The later call has the shorter delay and must run first.
        TaskQueue::main().asyncAfter(20ms, [&] { order.push_back(2); });
        TaskQueue::main().asyncAfter(5ms, [&] { order.push_back(1); });
    }
    ASSERT_TRUE(runUntil([&] { return order.size() == 2; }));
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
}

} // namespace
} // namespace skaldo::test
