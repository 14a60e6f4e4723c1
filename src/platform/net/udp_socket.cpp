#include "platform/net/udp_socket.h"

#include "platform/net/ipv4.h"
#include "platform/net/socket_error.h"
#include "platform/tasks/threads.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>

namespace skaldo {
namespace {

using asio::ip::address_v4;
using asio::ip::udp;

constexpr std::size_t kLargestDatagram = 65535;

std::optional<Error> asError(const std::error_code& code)
{
    return code ? std::optional(socketError(code)) : std::nullopt;
}

/** The system's index of the first interface that can broadcast, or 0. */
std::uint32_t broadcastInterfaceIndex()
{
    for (const auto& each : networkInterfaces()) {
        if (each.broadcast)
            return if_nametoindex(each.systemName.c_str());
    }
    return 0;
}

} // namespace

/** Touched only on the queue: the I/O thread does no more than pass completions on to it. */
class UdpSocket::Core : public std::enable_shared_from_this<Core> {
public:
    Core(Events events, TaskQueue queue) : events_(std::move(events)), queue_(std::move(queue)) {}

    std::error_code bind(std::uint16_t port, const std::string& interface)
    {
        if (const auto error = open())
            return error;

        isConfined_ = !interface.empty();
        address_v4 address(parseIpv4(interface).value_or(INADDR_ANY));
        if (isConfined_ && !address.is_loopback()) {
            // A socket bound to the interface's address would hear no broadcasts.
            address = address_v4::any();
            if (const auto error = bindToDevice(interface))
                return error;
        }
        std::error_code error;
        socket_.bind({address, port}, error);
        return error;
    }

    std::error_code beginReceiving()
    {
        if (localPort() == 0)
            return asio::error::not_connected;
        if (buffer_.empty()) {
            buffer_.resize(kLargestDatagram);
            awaitDatagram();
        }
        return {};
    }

    std::error_code enableBroadcast()
    {
        auto error = open();
        if (!error)
            socket_.set_option(udp::socket::broadcast(true), error);
        return error;
    }

    void send(std::vector<std::uint8_t> datagram, const std::string& host, std::uint16_t port, Seconds timeout, int tag)
    {
        const auto outgoing = std::make_shared<Outgoing>(Outgoing{std::move(datagram), tag});
        outgoing->deadline = queue_.asyncAfter(
            timeout, [self = shared_from_this(), outgoing] { self->finish(*outgoing, asio::error::timed_out); });

        if (const auto address = parseIpv4(host))
            return trySending(outgoing, {address_v4(*address), port});
        resolver_.async_resolve(
            udp::v4(), host, "0",
            onQueue([this, outgoing, port](const std::error_code& error, const udp::resolver::results_type& found) {
                if (error || found.empty())
                    return finish(*outgoing, error ? error : asio::error::host_not_found);
                trySending(outgoing, {found.begin()->endpoint().address(), port});
            }));
    }

    void close()
    {
        isClosed_ = true;
        resolver_.cancel();
        std::error_code ignored;
        socket_.close(ignored);
    }

    bool isReceiving() const { return !isClosed_ && !buffer_.empty(); }

    std::uint16_t localPort() const
    {
        std::error_code ignored;
        return socket_.local_endpoint(ignored).port();
    }

private:
    struct Outgoing {
        std::vector<std::uint8_t> bytes;
        int tag = 0;
        DelayedWork deadline;
        bool isFinished = false;
    };

    /** A function that runs `step` later on the queue, with the same arguments, unless the socket has closed. */
    template <typename Step>
    struct Relay {
        std::shared_ptr<Core> core;
        Step step;

        template <typename... Results>
        void operator()(const Results&... results) const
        {
            core->queue_.async([*this, results...] {
                if (!core->isClosed_)
                    step(results...);
            });
        }
    };

    template <typename Step>
    Relay<Step> onQueue(Step step)
    {
        return {shared_from_this(), std::move(step)};
    }

    std::error_code open()
    {
        std::error_code error;
        if (isClosed_)
            return asio::error::bad_descriptor;
        if (socket_.is_open())
            return error;
        socket_.open(udp::v4(), error);
        if (!error) {
            fcntl(socket_.native_handle(), F_SETFD, FD_CLOEXEC);
            socket_.non_blocking(true, error);
        }
        return error;
    }

    std::error_code bindToDevice(const std::string& interface)
    {
        const auto found = findNetworkInterface(interface);
        if (!found)
            return asio::error::no_such_device;
        const auto& name = found->systemName;
        if (setsockopt(socket_.native_handle(), SOL_SOCKET, SO_BINDTODEVICE, name.c_str(), name.size() + 1) != 0)
            return {errno, asio::error::get_system_category()};
        return {};
    }

    /** One datagram for each turn of the queue: a flood then fills the system's buffer, and not the queue. */
    void awaitDatagram()
    {
        socket_.async_wait(udp::socket::wait_read, onQueue([this](const std::error_code&) { receive(); }));
    }

    void receive()
    {
        udp::endpoint sender;
        std::error_code error;
        const auto size = socket_.receive_from(asio::buffer(buffer_), sender, 0, error);
        if (error && error != asio::error::would_block) {
            close();
            if (events_.closed)
                events_.closed(socketError(error));
            return;
        }
        if (!error && events_.received)
            events_.received(std::span(buffer_).first(size), sender.address().to_v4().to_uint(), sender.port());
        if (!isClosed_)
            awaitDatagram();
    }

    /** Left alone, 255.255.255.255 follows the default route, which may be a tunnel, or missing on a closed network. */
    void chooseOutgoingInterface(const udp::endpoint& destination)
    {
        if (isConfined_)
            return;
        const std::uint32_t index = destination.address() == address_v4::broadcast() ? broadcastInterfaceIndex() : 0;
        const std::uint32_t option = htonl(index);
        setsockopt(socket_.native_handle(), IPPROTO_IP, IP_UNICAST_IF, &option, sizeof option);
    }

    void trySending(const std::shared_ptr<Outgoing>& outgoing, const udp::endpoint& destination)
    {
        if (outgoing->isFinished)
            return;
        auto error = open();
        if (!error) {
            chooseOutgoingInterface(destination);
            socket_.send_to(asio::buffer(outgoing->bytes), destination, 0, error);
        }
        if (error != asio::error::would_block)
            return finish(*outgoing, error);
        socket_.async_wait(udp::socket::wait_write, onQueue([this, outgoing, destination](const std::error_code&) {
                               trySending(outgoing, destination);
                           }));
    }

    void finish(Outgoing& outgoing, const std::error_code& result)
    {
        if (std::exchange(outgoing.isFinished, true))
            return;
        outgoing.deadline.cancel();
        const auto report = onQueue([this](int tag, const std::error_code& error) {
            if (!error && events_.sent)
                events_.sent(tag);
            else if (error && events_.sendFailed)
                events_.sendFailed(tag, socketError(error));
        });
        report(outgoing.tag, result);
    }

    const Events events_;
    const TaskQueue queue_;
    udp::socket socket_{ioContext()};
    udp::resolver resolver_{ioContext()};
    /** Empty until receiving begins. */
    std::vector<std::uint8_t> buffer_;
    /** To one interface or address. */
    bool isConfined_ = false;
    bool isClosed_ = false;
};

UdpSocket::UdpSocket(Events events, TaskQueue queue)
    : core_(std::make_shared<Core>(std::move(events), std::move(queue)))
{
}

UdpSocket::~UdpSocket()
{
    core_->close();
}

std::optional<Error> UdpSocket::bind(std::uint16_t port, const std::string& interface)
{
    return asError(core_->bind(port, interface));
}

std::optional<Error> UdpSocket::beginReceiving()
{
    return asError(core_->beginReceiving());
}

std::optional<Error> UdpSocket::enableBroadcast()
{
    return asError(core_->enableBroadcast());
}

void UdpSocket::send(std::vector<std::uint8_t> datagram, const std::string& host, std::uint16_t port, Seconds timeout,
                     int tag)
{
    core_->send(std::move(datagram), host, port, timeout, tag);
}

bool UdpSocket::isReceiving() const
{
    return core_->isReceiving();
}

std::uint16_t UdpSocket::localPort() const
{
    return core_->localPort();
}

} // namespace skaldo
