#pragma once

#include "platform/task_queue.h"

#include <skaldo/clock.h>
#include <skaldo/error.h>
#include <skaldo/network_interfaces.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skaldo {

/**
 * An IPv4 datagram socket, which closes when it is destroyed. Use it on its queue, where its events arrive; an event
 * may destroy it, and none follows.
 */
class UdpSocket {
public:
    /** Any may be left out. */
    struct Events {
        std::function<void(std::span<const std::uint8_t> datagram, Ipv4Address sender, int senderPort)> received;
        std::function<void(int tag)> sent;
        std::function<void(int tag, const Error& error)> sendFailed;
        /** The socket has closed by itself. */
        std::function<void(const Error& error)> closed;
    };

    explicit UdpSocket(Events events, TaskQueue queue = TaskQueue::main());
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket();

    /**
     * Port 0 picks a free one. `interface` is empty for all of them, or the name or address of one, whose broadcasts
     * are received too, or a loopback address, which is bound as it stands.
     */
    std::optional<Error> bind(std::uint16_t port, const std::string& interface = {});
    std::optional<Error> beginReceiving();
    std::optional<Error> enableBroadcast();

    /**
     * Sends to an address or a host name. Either `sent` or `sendFailed` follows, with the tag. Unless the socket is
     * bound to an interface, 255.255.255.255 goes out on the first that can broadcast.
     */
    void send(std::vector<std::uint8_t> datagram, const std::string& host, std::uint16_t port, Seconds timeout,
              int tag);

    /** From a successful beginReceiving() until the socket closes. */
    bool isReceiving() const;
    /** 0 unless bound. */
    std::uint16_t localPort() const;

private:
    class Core;

    std::shared_ptr<Core> core_;
};

} // namespace skaldo
