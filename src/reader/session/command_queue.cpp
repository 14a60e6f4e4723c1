#include "reader/session/command_queue.h"

#include <limits>
#include <utility>

namespace skaldo {

std::int32_t QSKCommandQueue::getNextCommandId()
{
    commandId_ = commandId_ == std::numeric_limits<std::int32_t>::max() ? kBaseCommandId : commandId_ + 1;
    return commandId_;
}

void QSKCommandQueue::setCommandInfo(std::int32_t id, std::unique_ptr<QSKCommandInfo> command)
{
    overdueBinaryIds_.erase(id);
    commands_[id] = std::move(command);
}

std::unique_ptr<QSKCommandInfo> QSKCommandQueue::removeAnsweredCommand(std::int32_t id)
{
    overdueBinaryIds_.erase(id);
    auto node = commands_.extract(id);
    if (!node)
        return nullptr;
    node.mapped()->timeout.cancel();
    return std::move(node.mapped());
}

std::unique_ptr<QSKCommandInfo> QSKCommandQueue::removeTimedOutCommand(std::int32_t id)
{
    auto command = removeAnsweredCommand(id);
    if (command && command->expectBinaryResponse)
        overdueBinaryIds_.insert(id);
    return command;
}

QSKCommandQueue::Commands QSKCommandQueue::removeAllCommands()
{
    overdueBinaryIds_.clear();
    return std::exchange(commands_, {});
}

bool QSKCommandQueue::expectsBinaryResponse(std::int32_t id) const
{
    const auto pending = commands_.find(id);
    return pending != commands_.end() ? pending->second->expectBinaryResponse : overdueBinaryIds_.contains(id);
}

} // namespace skaldo
