#pragma once

#include "reader/session/reply_parser.h"
#include "reader/transport/connector.h"

#include <skaldo/session.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

    /** Forgets a frame that has begun, and takes bytes again after a frame that was refused. */
    void reset()
    {
        parser_.reset();
        hasRefused_ = false;
    }

private:
    void processIncomingData();
    void feedByte(std::uint8_t byte);
    void feedTail();
    void didEndLine(Session& session);
    /** Whether the frame still fits within the session's limit; if not, it is refused. */
    bool fits(std::size_t frameSize);
    /** Runs a step that stores bytes, and refuses the frame if there is no memory for them. */
    template <typename Step>
    bool takeIn(Step step);
    /** Ends the connection: nothing after a frame that is missing can be trusted to be what it seems. */
    void refuse(std::string reason);

    const std::weak_ptr<Session> session_;
    QSKParser parser_;
    /** Kept here so that a callback which runs the main queue, as a modal dialog does, cannot make bytes overtake. */
    std::vector<std::uint8_t> incoming_;
    std::size_t takenCount_ = 0;
    /** The session's, as of the latest chunk. */
    std::size_t maxFrameSize_ = kDefaultMaxFrameSize;
    bool hasRefused_ = false;
};

} // namespace skaldo
