#include "platform/net/tcp_stream.h"

#include "platform/net/socket_error.h"
#include "platform/tasks/threads.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <fcntl.h>

#include <mutex>

namespace skaldo {
namespace {

using asio::ip::tcp;

/** Outlives its stream for as long as an operation is under way. The lock guards the socket too. */
class Connection : public std::enable_shared_from_this<Connection> {
public:
    explicit Connection(TaskQueue eventQueue) : eventQueue_(std::move(eventQueue)) {}

    void open(const std::string& host, int port, ByteStream::EventHandler handler)
    {
        const std::lock_guard lock(mutex_);
        if (state_ != State::New)
            return;
        state_ = State::Connecting;
        handler_ = std::make_shared<const ByteStream::EventHandler>(std::move(handler));
        if (!std::in_range<std::uint16_t>(port))
            return fail(asio::error::invalid_argument);

        resolver_.async_resolve(
            host, std::to_string(port), tcp::resolver::numeric_service,
            whileIn(State::Connecting, [this](const std::error_code& error, const tcp::resolver::results_type& found) {
                candidates_.assign(found.begin(), found.end());
                connectToNextCandidate(error ? error : asio::error::host_not_found);
            }));
    }

    void close()
    {
        std::shared_ptr<const ByteStream::EventHandler> handler;
        const std::lock_guard lock(mutex_);
        handler = std::move(handler_);
        state_ = State::Closed;
        resolver_.cancel();
        std::error_code ignored;
        socket_.close(ignored);
    }

    std::size_t read(std::span<std::uint8_t> buffer)
    {
        const std::lock_guard lock(mutex_);
        if (state_ != State::Open || buffer.empty())
            return 0;
        std::error_code error;
        const auto count = socket_.read_some(asio::buffer(buffer.data(), buffer.size()), error);
        if (error == asio::error::would_block) {
            awaitBytes();
        } else if (error == asio::error::eof) {
            state_ = State::Finished;
            raise(StreamEvent::Ended);
        } else if (error) {
            fail(error);
        }
        return count;
    }

    /** A failure here leaves the stream open, because what the peer sent before it went can still be read. */
    std::optional<std::size_t> write(std::span<const std::uint8_t> bytes)
    {
        const std::lock_guard lock(mutex_);
        if (state_ != State::Open)
            return 0;
        std::error_code error;
        const auto count = socket_.write_some(asio::buffer(bytes.data(), bytes.size()), error);
        if (error && error != asio::error::would_block) {
            error_ = socketError(error);
            return std::nullopt;
        }
        if (count < bytes.size())
            await(tcp::socket::wait_write, awaitsSpace_, StreamEvent::SpaceAvailable);
        return count;
    }

    std::optional<Error> error() const
    {
        const std::lock_guard lock(mutex_);
        return error_;
    }

private:
    enum class State { New, Connecting, Open, Finished, Closed };

    /** A completion handler that runs under the lock, unless the connection has left the state. */
    template <typename Step>
    struct Guarded {
        std::shared_ptr<Connection> connection;
        State state;
        Step step;

        template <typename... Results>
        void operator()(const Results&... results)
        {
            const std::lock_guard lock(connection->mutex_);
            if (connection->state_ == state)
                step(results...);
        }
    };

    template <typename Step>
    Guarded<Step> whileIn(State state, Step step)
    {
        return {shared_from_this(), state, std::move(step)};
    }

    void connectToNextCandidate(std::error_code lastError)
    {
        while (!candidates_.empty()) {
            const tcp::endpoint candidate = candidates_.front();
            candidates_.erase(candidates_.begin());
            socket_.close(lastError);
            socket_.open(candidate.protocol(), lastError);
            if (lastError)
                continue;
            fcntl(socket_.native_handle(), F_SETFD, FD_CLOEXEC);
            socket_.async_connect(candidate, whileIn(State::Connecting, [this](const std::error_code& error) {
                                      error ? connectToNextCandidate(error) : didConnect();
                                  }));
            return;
        }
        fail(lastError);
    }

    void didConnect()
    {
        // Commands are short and wait for their replies, so there is nothing to gain from batching them.
        std::error_code error;
        socket_.set_option(tcp::no_delay(true), error);
        socket_.non_blocking(true, error);
        if (error)
            return fail(error);
        state_ = State::Open;
        raise(StreamEvent::Opened);
        raise(StreamEvent::SpaceAvailable);
        awaitBytes();
    }

    void awaitBytes() { await(tcp::socket::wait_read, awaitsBytes_, StreamEvent::BytesAvailable); }

    /** If the wait fails, the read or write that the event prompts finds out why. */
    void await(tcp::socket::wait_type readiness, bool& isWaiting, StreamEvent event)
    {
        if (std::exchange(isWaiting, true))
            return;
        socket_.async_wait(readiness, whileIn(State::Open, [this, &isWaiting, event](const std::error_code&) {
                               isWaiting = false;
                               raise(event);
                           }));
    }

    void fail(const std::error_code& error)
    {
        state_ = State::Finished;
        error_ = socketError(error);
        raise(StreamEvent::Failed);
    }

    void raise(StreamEvent event)
    {
        eventQueue_.async([self = shared_from_this(), event] {
            std::unique_lock lock(self->mutex_);
            const auto handler = self->handler_;
            lock.unlock();
            if (handler && *handler)
                (*handler)(event);
        });
    }

    const TaskQueue eventQueue_;
    mutable std::mutex mutex_;
    State state_ = State::New;
    std::shared_ptr<const ByteStream::EventHandler> handler_;
    tcp::resolver resolver_{ioContext()};
    tcp::socket socket_{ioContext()};
    std::vector<tcp::endpoint> candidates_;
    bool awaitsBytes_ = false;
    bool awaitsSpace_ = false;
    std::optional<Error> error_;
};

class TcpStream final : public ByteStream {
public:
    TcpStream(std::string host, int port, TaskQueue eventQueue)
        : host_(std::move(host)), port_(port), connection_(std::make_shared<Connection>(std::move(eventQueue)))
    {
    }
    ~TcpStream() override { connection_->close(); }

    void open(EventHandler handler) override { connection_->open(host_, port_, std::move(handler)); }
    void close() override { connection_->close(); }
    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override { return connection_->read(buffer); }
    std::optional<std::size_t> write(std::span<const std::uint8_t> bytes) override { return connection_->write(bytes); }
    std::optional<Error> error() const override { return connection_->error(); }

private:
    const std::string host_;
    const int port_;
    const std::shared_ptr<Connection> connection_;
};

} // namespace

std::unique_ptr<ByteStream> makeTcpStream(std::string host, int port, TaskQueue eventQueue)
{
    return std::make_unique<TcpStream>(std::move(host), port, std::move(eventQueue));
}

} // namespace skaldo
