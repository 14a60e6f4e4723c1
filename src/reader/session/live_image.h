#pragma once

#include "platform/timer.h"
#include "reader/lifetime.h"
#include "reader/session/command_channel.h"

#include <skaldo/session.h>

#include <cstdint>
#include <string>

namespace skaldo {

/** Requests one preview image after another. Main thread only. */
class LiveImage {
public:
    using Callback = QSKSkaldoSystem::LiveImageCallback;

    LiveImage(const Lifetime& lifetime, CommandChannel& channel) : lifetime_(lifetime), channel_(channel) {}

    void enable(int format, int size, int quality, Callback callback);
    void disable();
    /** Stops without telling the reader. */
    void reset();
    bool isEnabled() const { return isEnabled_; }

private:
    void didSwitchMode(const QSKResponse& response);
    void sendLiveImageCommand();
    void didReceiveImage(const QSKResponse& response);
    /** Passes a reply on only if it belongs to the present run, so that there is never more than one chain. */
    CommandChannel::Callback forThisRun(void (LiveImage::*handler)(const QSKResponse&));

    const Lifetime& lifetime_;
    CommandChannel& channel_;

    Timer pause_;
    bool isEnabled_ = false;
    std::uint64_t run_ = 0;
    std::string request_;
    Callback callback_;
};

} // namespace skaldo
