#include "reader/session/heartbeat.h"

#include "platform/log.h"

#include <utility>

namespace skaldo {
namespace {

constexpr Seconds kProbeTimeout{2};

} // namespace

Heartbeat::Heartbeat(const Lifetime& lifetime, CommandChannel& channel, std::function<void()> didMissResponse)
    : lifetime_(lifetime), channel_(channel), didMissResponse_(std::move(didMissResponse))
{
}

void Heartbeat::enable(Seconds interval)
{
    if (const Seconds shortest = channel_.timeout(); shortest > interval) {
        logMessage("Interval must be at least {:2.0f} sec", shortest.count());
        return;
    }
    isEnabled_ = true;
    interval_ = interval;
    if (channel_.isOpen()) {
        cancelHeartbeat();
        startHeartbeat();
    }
}

void Heartbeat::disable()
{
    isEnabled_ = false;
    cancelHeartbeat();
}

void Heartbeat::didConnect()
{
    if (isEnabled_)
        startHeartbeat();
}

void Heartbeat::enqueueNextHeartbeat()
{
    if (!isRunning_ || isProbing_)
        return;
    logMessage("Next heartbeat will be enqueued.");
    timer_.start(interval_, lifetime_.guard([this] { sendProbe(); }));
}

void Heartbeat::reset()
{
    cancelHeartbeat();
    isProbing_ = false;
}

void Heartbeat::startHeartbeat()
{
    if (std::exchange(isRunning_, true))
        return;
    logMessage("Starting heartbeat timer...");
    enqueueNextHeartbeat();
}

void Heartbeat::cancelHeartbeat()
{
    if (!std::exchange(isRunning_, false))
        return;
    logMessage("Cancelling heartbeat timer...");
    timer_.cancel();
}

void Heartbeat::sendProbe()
{
    logMessage("Sending heartbeat command after: {:2.0f} sec", interval_.count());
    isProbing_ = channel_.send("GET DEVICE.TYPE",
                               [this](const QSKResponse& response) { probeDidEnd(response.status != kStatusTimeout); },
                               {.timeout = kProbeTimeout});
    enqueueNextHeartbeat();
}

void Heartbeat::probeDidEnd(bool isAnswered)
{
    isProbing_ = false;
    // The chunk that brings an answer starts the next interval, like any other.
    if (isAnswered)
        return;
    enqueueNextHeartbeat();
    didMissResponse_();
}

} // namespace skaldo
