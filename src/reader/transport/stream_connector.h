#pragma once

#include "platform/task_queue.h"
#include "platform/timer.h"
#include "reader/transport/connector.h"
#include "reader/transport/login_answer.h"

#include <skaldo/byte_stream.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skaldo {

/**
 * A link over a byte stream, which a subclass supplies for each connection: logs in, guards the attempt with a timer,
 * and moves the bytes. Each connection is reported down exactly once. Must be owned by a std::shared_ptr.
 */
class QSKStreamConnector : public QSKConnectorProtocol, public std::enable_shared_from_this<QSKStreamConnector> {
public:
    ~QSKStreamConnector() override;

    bool connectWithTimeout(Seconds timeout, const std::optional<std::string>& username,
                            const std::optional<std::string>& password) final;
    void disconnect() final;
    void writeData(std::span<const std::uint8_t> bytes) final;

protected:
    explicit QSKStreamConnector(std::weak_ptr<QSKConnectorDelegate> delegate);

    /** A stream that is not yet open, or null if no attempt can start. */
    virtual std::unique_ptr<ByteStream> makeStream() = 0;

    /** Without a login, the link is up as soon as the stream is open. */
    void start(std::unique_ptr<ByteStream> stream, Seconds timeout, std::optional<std::string> login);

    const TaskQueue& queue() const { return queue_; }

private:
    void openStreams(const std::shared_ptr<ByteStream>& stream, Seconds timeout,
                     const std::optional<std::string>& login);
    void closeStreams();
    void handleEvent(StreamEvent event);
    void readInputStream();
    void receive(std::vector<std::uint8_t> chunk);
    /** Hands the chunk to the session, counting it until the session has parsed it. */
    void deliver(std::vector<std::uint8_t> chunk);
    /** On the main queue. */
    void didParse(std::size_t size);
    void writeToOutputStream();
    void didConnect();
    void disconnectWithError(std::optional<Error> error);
    void cancelConnectionTimer();

    const ConnectorReporter reporter_;
    const TaskQueue queue_;
    /** Bytes handed to the session and not yet parsed, of this connection and of earlier ones. */
    std::atomic<std::size_t> unparsedSize_ = 0;

    // All of these are confined to the queue.
    Timer connectionTimer_;
    std::shared_ptr<ByteStream> stream_;
    /** Counts connections, to tell the late events of an earlier stream from those of the present one. */
    std::uint64_t connection_ = 0;
    /** Present while the login is pending. */
    std::optional<LoginAnswer> loginAnswer_;
    bool connectsWhenOpen_ = false;
    std::vector<std::uint8_t> writeBuffer_;
    std::size_t writtenCount_ = 0;
};

} // namespace skaldo
