#pragma once

#include "platform/timer.h"
#include "reader/lifetime.h"
#include "reader/session/command_channel.h"

#include <functional>

namespace skaldo {

/** Probes a reader that has been silent for an interval. Main thread only. */
class Heartbeat {
public:
    Heartbeat(const Lifetime& lifetime, CommandChannel& channel, std::function<void()> didMissResponse);

    void enable(Seconds interval);
    void disable();
    bool isEnabled() const { return isEnabled_; }
    Seconds interval() const { return interval_; }

    void didConnect();
    /** Starts the interval afresh: the reader has just been heard from. */
    void enqueueNextHeartbeat();
    /** Stops, but stays enabled for the next connection. */
    void reset();

private:
    void startHeartbeat();
    void cancelHeartbeat();
    void sendProbe();
    void probeDidEnd(bool isAnswered);

    const Lifetime& lifetime_;
    CommandChannel& channel_;
    const std::function<void()> didMissResponse_;

    Timer timer_;
    Seconds interval_{10};
    bool isEnabled_ = false;
    bool isRunning_ = false;
    bool isProbing_ = false;
};

} // namespace skaldo
