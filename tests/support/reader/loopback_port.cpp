/*
 * Carries TCP connections, one at a time, between a client and a ScriptedReader on a background
 * thread. The constructor binds the listener and starts the thread, which accepts a connection,
 * hands the reader a SocketLink, passes on received bytes and reports the close before it accepts
 * again. Replies go the other way, through the link's send. Both waits also watch an eventfd,
 * through which the destructor ends the thread.
 */
#include "support/reader/loopback_port.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace skaldo::test {
namespace {

class SocketLink final : public ScriptedReader::Link {
public:
    explicit SocketLink(int socket) : socket_(socket)
    {
        // Small writes go out at once instead of waiting for earlier data to be acknowledged.
        const int on = 1;
        setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~SocketLink() override { close(socket_); }

    int socket() const { return socket_; }

    void send(std::string_view bytes) override
    {
        // One call may take only part of the bytes, so the rest is sent in further rounds.
        // MSG_NOSIGNAL turns a closed peer into an error return; a SIGPIPE would by default end
        // the process.
        while (!bytes.empty()) {
            const auto count = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count < 0)
                return;
            bytes.remove_prefix(static_cast<std::size_t>(count));
        }
    }

    // Still reading, because closing a socket with unread bytes would reset the connection.
    void hangUp() override { shutdown(socket_, SHUT_WR); }

private:
    const int socket_;
};

/** False when the stop event comes first. */
bool awaitReadable(int descriptor, int stopEvent)
{
    std::array<pollfd, 2> watched{{{descriptor, POLLIN, 0}, {stopEvent, POLLIN, 0}}};
    while (poll(watched.data(), watched.size(), -1) < 0 && errno == EINTR) {
    }
    // The stop event wins when both are ready. An error or hang-up on the descriptor counts as
    // readable, so the caller's next call on it finds out.
    return watched[1].revents == 0;
}

} // namespace

LoopbackPort::LoopbackPort(std::shared_ptr<ScriptedReader> reader)
    : reader_(std::move(reader)), listener_(socket(AF_INET, SOCK_STREAM, 0)), stopEvent_(eventfd(0, 0))
{
    // The port is left at zero, so the system picks a free one; getsockname then writes it into
    // the same address.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    if (bind(listener_, generic, size) != 0 || listen(listener_, SOMAXCONN) != 0 ||
        getsockname(listener_, generic, &size) != 0)
        throw std::system_error(errno, std::generic_category(), "loopback port");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackPort::~LoopbackPort()
{
    // The event is never read back, so it stays readable and ends the inner wait as well as the
    // outer one.
    eventfd_write(stopEvent_, 1);
    // Joining comes before closing, since the thread still polls both descriptors.
    thread_.join();
    close(listener_);
    close(stopEvent_);
}

void LoopbackPort::serve()
{
    while (awaitReadable(listener_, stopEvent_)) {
        isIdle_ = false;
        auto link = std::make_shared<SocketLink>(accept(listener_, nullptr, nullptr));
        reader_->didAccept(link);

        std::array<char, 4096> buffer{};
        while (awaitReadable(link->socket(), stopEvent_)) {
            const auto count = recv(link->socket(), buffer.data(), buffer.size(), 0);
            if (count <= 0)
                break;
            reader_->didReceive(*link, {buffer.data(), static_cast<std::size_t>(count)});
        }
        // The order matters: the reader drops its share of the link, then reset drops the last one
        // and closes the socket, and only then does the port count as idle.
        reader_->didClose(*link);
        link.reset();
        isIdle_ = true;
    }
}

} // namespace skaldo::test
