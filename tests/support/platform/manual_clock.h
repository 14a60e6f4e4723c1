#pragma once

#include <skaldo/clock.h>

#include <memory>

namespace skaldo::test {

/**
 * The library's clock for as long as it lives: time stands still until the test moves it. Code that sleeps moves it
 * too, and returns at once.
 */
class ManualClock {
public:
    /** 2024-01-01 00:00:00 UTC */
    static constexpr WallTime kStart{std::chrono::seconds(1'704'067'200)};

    ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ~ManualClock();

    /** Stops at each timer on the way, and runs the queues until they are idle there, before and at the end. */
    void advance(Seconds duration);
    /** Moves the time in one step and runs no queue, as when a thread is held up. Any thread may call it. */
    void jump(Seconds duration);

    void setWallTime(WallTime time);
    Seconds elapsed() const;

private:
    class Source;

    std::shared_ptr<Source> source_;
};

} // namespace skaldo::test
