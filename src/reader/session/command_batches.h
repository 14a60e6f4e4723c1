#pragma once

#include "reader/lifetime.h"
#include "reader/session/command_channel.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace skaldo {

/** Sends lists of commands, each command after the end of the one before. Any thread may use it. */
class CommandBatches {
public:
    CommandBatches(const Lifetime& lifetime, CommandChannel& channel) : lifetime_(lifetime), channel_(channel) {}

    bool send(std::vector<std::string> commands, std::function<void()> completed);
    /** Drops the commands that are left, and the completions uncalled. */
    void reset();

private:
    void sendNext();
    std::optional<std::string> takeNextOrFinish();

    const Lifetime& lifetime_;
    CommandChannel& channel_;

    std::mutex mutex_;
    std::deque<std::string> commands_;
    std::vector<std::function<void()>> completions_;
    bool isRunning_ = false;
};

} // namespace skaldo
