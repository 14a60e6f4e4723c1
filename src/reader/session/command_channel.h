#pragma once

#include "reader/lifetime.h"
#include "reader/session/command_queue.h"
#include "reader/transport/connector.h"

#include <skaldo/session.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skaldo {

struct CommandOptions {
    /** Written after the command's line. */
    std::span<const std::uint8_t> data;
    /** The channel's own unless given. */
    std::optional<Seconds> timeout;
    bool expectBinaryResponse = false;
};

/**
 * Frames a session's commands, and completes each exactly once: with its reply, or when its time is up.
 *
 * Any thread may send. Callbacks run on the main queue, under no lock.
 */
class CommandChannel {
public:
    using Callback = QSKSkaldoSystem::ResponseCallback;

    explicit CommandChannel(const Lifetime& lifetime) : lifetime_(lifetime) {}

    /** Commands are refused unless the channel is open. */
    void open(std::shared_ptr<QSKConnectorProtocol> connector);
    void close() { open(nullptr); }
    bool isOpen() const;

    /** Drops the pending commands without calling back, restarts the ids and clears the extra header. */
    void reset();

    bool send(std::string_view command, Callback callback = {}, const CommandOptions& options = {});

    bool expectsBinaryResponse(std::int32_t commandId) const;
    void complete(std::int32_t commandId, const QSKResponse& response);

    Seconds timeout() const;
    void setTimeout(Seconds timeout);
    TextEncoding encoding() const;
    void setEncoding(TextEncoding encoding);
    std::string extraHeader() const;
    void setExtraHeader(std::string text);

private:
    void timeOut(std::int32_t commandId);

    const Lifetime& lifetime_;

    mutable std::mutex mutex_;
    std::shared_ptr<QSKConnectorProtocol> connector_;
    QSKCommandQueue pendingCommands_;
    Seconds timeout_{10};
    TextEncoding encoding_ = TextEncoding::Ascii;
    std::string extraHeader_;
};

} // namespace skaldo
