#include "support/platform/manual_clock.h"

#include "platform/tasks/activity.h"
#include "platform/tasks/alarms.h"
#include "support/platform/run_queues.h"

#include <algorithm>
#include <atomic>

namespace skaldo::test {

using std::chrono::nanoseconds;

class ManualClock::Source final : public Clock {
public:
    SteadyTime steadyNow() const override { return kSteadyStart + elapsed(); }
    WallTime wallNow() const override { return wallStart_.load() + elapsed(); }
    void sleepFor(Seconds duration) override { move(boundedDuration(duration)); }

    nanoseconds elapsed() const { return nanoseconds(elapsed_); }
    void setWallTime(WallTime time) { wallStart_ = time - elapsed(); }

    void move(nanoseconds step)
    {
        elapsed_ += std::max(step, nanoseconds::zero()).count();
        clockDidAdvance();
    }

private:
    // Not zero, which code may take for "never".
    static constexpr SteadyTime kSteadyStart{std::chrono::seconds(1000)};

    std::atomic<nanoseconds::rep> elapsed_ = 0;
    std::atomic<WallTime> wallStart_ = kStart;
};

ManualClock::ManualClock() : source_(std::make_shared<Source>())
{
    setClock(source_);
}

ManualClock::~ManualClock()
{
    setClock(nullptr);
}

void ManualClock::advance(Seconds duration)
{
    runUntilIdle();
    const auto end = source_->steadyNow() + boundedDuration(duration);
    while (source_->steadyNow() < end) {
        source_->move(std::min(nextAlarmTime().value_or(end), end) - source_->steadyNow());
        runUntilIdle();
    }
}

void ManualClock::jump(Seconds duration)
{
    source_->sleepFor(duration);
}

void ManualClock::setWallTime(WallTime time)
{
    source_->setWallTime(time);
}

Seconds ManualClock::elapsed() const
{
    return source_->elapsed();
}

} // namespace skaldo::test
