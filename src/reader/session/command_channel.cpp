#include "reader/session/command_channel.h"

#include "platform/bytes.h"
#include "platform/log.h"
#include "platform/text_encoding.h"
#include "reader/wire_format.h"

namespace skaldo {

void CommandChannel::open(std::shared_ptr<QSKConnectorProtocol> connector)
{
    const std::lock_guard lock(mutex_);
    connector_.swap(connector);
}

bool CommandChannel::isOpen() const
{
    const std::lock_guard lock(mutex_);
    return connector_ != nullptr;
}

void CommandChannel::reset()
{
    QSKCommandQueue::Commands dropped;
    const std::lock_guard lock(mutex_);
    dropped = pendingCommands_.removeAllCommands();
    pendingCommands_.resetCommandId();
    extraHeader_.clear();
}

bool CommandChannel::send(std::string_view command, Callback callback, const CommandOptions& options)
{
    // Held until both writes are queued, so that no other command comes between a line and its data.
    std::unique_lock lock(mutex_);
    if (!connector_) {
        lock.unlock();
        logMessage("Unable to send command ({}), device is not connected.", command);
        return false;
    }
    const auto commandBytes = bytesFromText(command, encoding_);
    const auto headerBytes = bytesFromText(extraHeader_, encoding_);
    if (!commandBytes || !headerBytes) {
        lock.unlock();
        logMessage("Unable to send command, the session's encoding cannot carry it.");
        return false;
    }

    const std::int32_t id = pendingCommands_.getNextCommandId();
    auto info = std::make_unique<QSKCommandInfo>();
    info->expectBinaryResponse = options.expectBinaryResponse;
    info->callback = std::move(callback);
    info->timeout.start(options.timeout.value_or(timeout_), lifetime_.guard([this, id] { timeOut(id); }));
    pendingCommands_.setCommandInfo(id, std::move(info));

    connector_->writeData(asBytes(requestLine(id, *headerBytes, *commandBytes)));
    if (!options.data.empty())
        connector_->writeData(options.data);
    return true;
}

bool CommandChannel::expectsBinaryResponse(std::int32_t commandId) const
{
    const std::lock_guard lock(mutex_);
    return pendingCommands_.expectsBinaryResponse(commandId);
}

void CommandChannel::complete(std::int32_t commandId, const QSKResponse& response)
{
    std::unique_lock lock(mutex_);
    const auto command = pendingCommands_.removeAnsweredCommand(commandId);
    lock.unlock();

    if (!command)
        logMessage("Response to command ({}) arrived too late, ignoring response.", commandId);
    else if (command->callback)
        command->callback(response);
}

void CommandChannel::timeOut(std::int32_t commandId)
{
    std::unique_lock lock(mutex_);
    const auto command = pendingCommands_.removeTimedOutCommand(commandId);
    lock.unlock();

    if (command && command->callback)
        command->callback({.responseId = 0, .status = kStatusTimeout});
}

Seconds CommandChannel::timeout() const
{
    const std::lock_guard lock(mutex_);
    return timeout_;
}

void CommandChannel::setTimeout(Seconds timeout)
{
    const std::lock_guard lock(mutex_);
    timeout_ = timeout;
}

TextEncoding CommandChannel::encoding() const
{
    const std::lock_guard lock(mutex_);
    return encoding_;
}

void CommandChannel::setEncoding(TextEncoding encoding)
{
    const std::lock_guard lock(mutex_);
    encoding_ = encoding;
}

std::string CommandChannel::extraHeader() const
{
    const std::lock_guard lock(mutex_);
    return extraHeader_;
}

void CommandChannel::setExtraHeader(std::string text)
{
    const std::lock_guard lock(mutex_);
    extraHeader_ = std::move(text);
}

} // namespace skaldo
