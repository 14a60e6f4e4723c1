#include "reader/session/command_batches.h"

#include "platform/log.h"

#include <skaldo/main_queue.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace skaldo {

bool CommandBatches::send(std::vector<std::string> commands, std::function<void()> completed)
{
    if (!channel_.isOpen()) {
        logMessage("Unable to send command, device is not connected.");
        return false;
    }

    std::unique_lock lock(mutex_);
    std::ranges::move(commands, std::back_inserter(commands_));
    if (completed)
        completions_.push_back(std::move(completed));
    const bool wasRunning = std::exchange(isRunning_, true);
    lock.unlock();

    if (!wasRunning)
        sendNext();
    return true;
}

void CommandBatches::reset()
{
    std::vector<std::function<void()>> dropped;
    const std::lock_guard lock(mutex_);
    dropped.swap(completions_);
    commands_.clear();
    isRunning_ = false;
}

void CommandBatches::sendNext()
{
    while (const auto command = takeNextOrFinish()) {
        const auto didEnd = [this, text = *command](const QSKResponse&) {
            logMessage("Batch sent command: {}", text);
            sendNext();
        };
        if (channel_.send(*command, didEnd))
            return;
        // A command that cannot be encoded has failed like any other, but without a connection the batch is over.
        if (!channel_.isOpen()) {
            reset();
            return;
        }
    }
}

std::optional<std::string> CommandBatches::takeNextOrFinish()
{
    const std::lock_guard lock(mutex_);
    if (commands_.empty()) {
        isRunning_ = false;
        for (auto& completed : std::exchange(completions_, {}))
            postToMainQueue(lifetime_.guard(std::move(completed)));
        return std::nullopt;
    }
    std::string command = std::move(commands_.front());
    commands_.pop_front();
    return command;
}

} // namespace skaldo
