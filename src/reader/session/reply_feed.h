#pragma once

#include "reader/session/reply_parser.h"
#include "reader/transport/connector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace skaldo {

class Session;

/**
 * The session's side of its connector: runs the chunks through the parser and hands the session what they hold.
 *
 * It holds the session for one message at a time, so a session that is released in a callback gets no further message,
 * not even from the same chunk.
 */
class ReplyFeed final : public QSKConnectorDelegate {
public:
    explicit ReplyFeed(std::weak_ptr<Session> session) : session_(std::move(session)) {}

    void didConnectToSystem() override;
    void didDisconnectWithError(const std::optional<Error>& error) override;
    void didReadData(std::span<const std::uint8_t> chunk) override;

    /** Forgets a frame that has begun. */
    void reset() { parser_.reset(); }

private:
    void processIncomingData(std::span<const std::uint8_t> chunk);
    void feedByte(std::uint8_t byte);
    /** Returns how many of the bytes belong to the tail. */
    std::size_t feedTail(std::span<const std::uint8_t> bytes);
    void didEndLine(Session& session);

    const std::weak_ptr<Session> session_;
    QSKParser parser_;
};

} // namespace skaldo
