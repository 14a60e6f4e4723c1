#include "reader/transport/stream_connector.h"

#include "platform/bytes.h"
#include "platform/log.h"
#include "reader/wire_format.h"

#include <skaldo/reader_types.h>

#include <fmt/format.h>

#include <array>
#include <utility>

namespace skaldo {
namespace {

constexpr std::size_t kInputBufferSize = 1024;
// A peer that never pauses must not keep its bytes from the session, nor a disconnect from its turn.
constexpr std::size_t kMaxChunkSize = 64 * kInputBufferSize;
// Past this many bytes that the session has yet to parse, the connector reads no more, and leaves the rest to the
// stream's own buffer and its flow control.
constexpr std::size_t kMaxUnparsedSize = 16 * kMaxChunkSize;

} // namespace

QSKStreamConnector::QSKStreamConnector(std::weak_ptr<QSKConnectorDelegate> delegate)
    : reporter_(std::move(delegate)),
      queue_(TaskQueue::serial("com.quillon.skaldosdk.connectorQueue")),
      connectionTimer_(queue_)
{
}

QSKStreamConnector::~QSKStreamConnector()
{
    if (stream_)
        stream_->close();
}

bool QSKStreamConnector::connectWithTimeout(Seconds timeout, const std::optional<std::string>& username,
                                            const std::optional<std::string>& password)
{
    auto login = loginPreamble(username.value_or(""), password.value_or(""));
    if (!login) {
        logMessage("Unable to connect, the user name and the password must be single lines of ASCII.");
        return false;
    }
    auto stream = makeStream();
    if (!stream)
        return false;

    logMessage("authenticate - {}", username.value_or(""));
    start(std::move(stream), timeout, std::move(login));
    return true;
}

// The work that the next three queue holds the connector strongly, so that the last commands of a session that is
// released at once still go out.

void QSKStreamConnector::start(std::unique_ptr<ByteStream> stream, Seconds timeout, std::optional<std::string> login)
{
    queue_.async([self = shared_from_this(), shared = std::shared_ptr(std::move(stream)), timeout,
                  login = std::move(login)] { self->openStreams(shared, timeout, login); });
}

void QSKStreamConnector::disconnect()
{
    queue_.async([self = shared_from_this()] { self->disconnectWithError(std::nullopt); });
}

void QSKStreamConnector::writeData(std::span<const std::uint8_t> bytes)
{
    queue_.async([self = shared_from_this(), copy = std::vector(bytes.begin(), bytes.end())] {
        if (!self->stream_)
            return;
        self->writeBuffer_.insert(self->writeBuffer_.end(), copy.begin(), copy.end());
        self->writeToOutputStream();
    });
}

void QSKStreamConnector::openStreams(const std::shared_ptr<ByteStream>& stream, Seconds timeout,
                                     const std::optional<std::string>& login)
{
    if (stream_)
        closeStreams();
    stream_ = stream;
    connectsWhenOpen_ = !login;
    if (login) {
        loginAnswer_.emplace();
        writeBuffer_.assign(login->begin(), login->end());
    }

    const auto weak = weak_from_this();
    connectionTimer_.start(timeout, [weak] {
        if (const auto self = weak.lock())
            self->disconnectWithError(Error{kTransportErrorDomain, kErrorConnectTimeout});
    });
    // A stream may raise its events on any thread, and from inside a call.
    stream_->open([weak, queue = queue_, connection = ++connection_](StreamEvent event) {
        queue.async([weak, connection, event] {
            if (const auto self = weak.lock(); self && self->stream_ && self->connection_ == connection)
                self->handleEvent(event);
        });
    });
    logMessage("stream setup: {0} {0}", fmt::ptr(stream_.get()));
}

void QSKStreamConnector::closeStreams()
{
    if (const auto stream = std::exchange(stream_, nullptr))
        stream->close();
    loginAnswer_.reset();
    writeBuffer_.clear();
    writtenCount_ = 0;
    logMessage("closed streams.");
}

void QSKStreamConnector::handleEvent(StreamEvent event)
{
    switch (event) {
    case StreamEvent::Opened:
        if (std::exchange(connectsWhenOpen_, false))
            didConnect();
        break;
    case StreamEvent::BytesAvailable: readInputStream(); break;
    case StreamEvent::SpaceAvailable: writeToOutputStream(); break;
    case StreamEvent::Failed:
        disconnectWithError(
            Error{kGeneralErrorDomain, kErrorStreamFailed, stream_->error().value_or(Error()).userInfo});
        break;
    case StreamEvent::Ended: disconnectWithError(std::nullopt); break;
    }
}

void QSKStreamConnector::readInputStream()
{
    // Resumed by didParse().
    if (unparsedSize_ >= kMaxUnparsedSize)
        return;

    std::vector<std::uint8_t> chunk;
    std::array<std::uint8_t, kInputBufferSize> buffer;
    std::optional<std::size_t> count;
    do {
        count = stream_->read(buffer);
        chunk.insert(chunk.end(), buffer.begin(), buffer.begin() + count.value_or(0));
    } while (count > 0U && chunk.size() < kMaxChunkSize);

    if (!chunk.empty())
        receive(std::move(chunk));

    if (!count) {
        disconnectWithError(Error{kGeneralErrorDomain, kErrorStreamReadOrWrite});
    } else if (*count > 0) {
        queue_.async([weak = weak_from_this()] {
            if (const auto self = weak.lock(); self && self->stream_)
                self->readInputStream();
        });
    }
}

void QSKStreamConnector::receive(std::vector<std::uint8_t> chunk)
{
    if (!loginAnswer_) {
        deliver(std::move(chunk));
        return;
    }

    const AuthState state = loginAnswer_->validateAuthentication(asChars(chunk));
    if (state == AuthState::Failed) {
        disconnectWithError(Error{kTransportErrorDomain, kErrorLoginFailed});
    } else if (state != AuthState::Pending) {
        didConnect();
        if (const auto surplus = asBytes(loginAnswer_->surplus()); !surplus.empty())
            deliver({surplus.begin(), surplus.end()});
        loginAnswer_.reset();
    }
}

void QSKStreamConnector::deliver(std::vector<std::uint8_t> chunk)
{
    const std::size_t size = chunk.size();
    unparsedSize_ += size;
    reporter_.didReadData(std::move(chunk), [weak = weak_from_this(), size] {
        if (const auto self = weak.lock())
            self->didParse(size);
    });
}

void QSKStreamConnector::didParse(std::size_t size)
{
    // Only the chunk that brings the count back under the limit resumes reading, and reading stops only over it.
    const std::size_t before = unparsedSize_.fetch_sub(size);
    if (before < kMaxUnparsedSize || before - size >= kMaxUnparsedSize)
        return;
    queue_.async([weak = weak_from_this()] {
        if (const auto self = weak.lock(); self && self->stream_)
            self->readInputStream();
    });
}

void QSKStreamConnector::writeToOutputStream()
{
    if (writeBuffer_.empty())
        return;

    const auto count = stream_->write(std::span(writeBuffer_).subspan(writtenCount_));
    if (!count) {
        // What the peer said before it went is still worth having.
        readInputStream();
        disconnectWithError(Error{kGeneralErrorDomain, kErrorStreamReadOrWrite});
        return;
    }

    // Removing what was written only once it is the larger half keeps a long upload linear.
    writtenCount_ += *count;
    if (2 * writtenCount_ >= writeBuffer_.size())
        writeBuffer_.erase(writeBuffer_.begin(), writeBuffer_.begin() + std::exchange(writtenCount_, 0));
}

void QSKStreamConnector::didConnect()
{
    cancelConnectionTimer();
    reporter_.didConnectToSystem();
}

void QSKStreamConnector::disconnectWithError(std::optional<Error> error)
{
    const bool wasOpen = stream_ != nullptr;
    cancelConnectionTimer();
    closeStreams();
    // A second report would end a connection that the session has begun since the first.
    if (wasOpen)
        reporter_.didDisconnectWithError(std::move(error));
}

void QSKStreamConnector::cancelConnectionTimer()
{
    logMessage("Canceling connection timer...");
    connectionTimer_.cancel();
}

} // namespace skaldo
