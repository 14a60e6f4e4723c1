/*
 * Gives the discovery tests both ends of the protocol: FakeReader exchanges raw datagrams on the
 * discovery port, and Application owns a discoverer and records what it reports. hex() and
 * datagram() turn readable text into the bytes they exchange. Datagrams reach the inbox through
 * the socket's callback, so receive() runs the queues while it waits.
 */
#pragma once

#include "platform/net/udp_socket.h"
#include "support/platform/run_queues.h"

#include <skaldo/discovery.h>

#include <gtest/gtest.h>

#include <deque>
#include <sstream>

namespace skaldo::test {

/** "2D 04" as bytes. */
inline QNMData hex(const std::string& text)
{
    QNMData bytes;
    // Any run of spaces separates bytes, so tests can group records with wider gaps. Each byte
    // needs its own token: "0102" would give the single byte 02.
    std::istringstream digits(text);
    for (unsigned byte = 0; digits >> std::hex >> byte;)
        bytes.push_back(static_cast<std::uint8_t>(byte));
    return bytes;
}

/** The magic, and then these bytes. */
inline QNMData datagram(const std::string& afterMagic)
{
    return hex("51 4C 4E 4D " + afterMagic);
}

inline const QNMData kMac = hex("00 1A 2B 3C 4D 5E");

/** The reader's end of the discovery port. */
class FakeReader {
public:
    explicit FakeReader(const std::string& address)
        : socket_({.received = [this](auto bytes, auto, auto) { inbox_.emplace_back(bytes.begin(), bytes.end()); }})
    {
        // These calls return something that is true on failure, hence EXPECT_FALSE.
        EXPECT_FALSE(socket_.bind(kQNMPort, address));
        EXPECT_FALSE(socket_.beginReceiving());
        EXPECT_FALSE(socket_.enableBroadcast());
    }

    void send(QNMData bytes, const std::string& host) { socket_.send(std::move(bytes), host, kQNMPort, kPatience, 0); }

    /** Waits for the next datagram. */
    QNMData receive()
    {
        // Throws because there are no bytes to return, which ends the test as failed.
        if (!runUntil([&] { return !inbox_.empty(); }))
            throw std::runtime_error("no datagram arrived");
        auto bytes = std::move(inbox_.front());
        inbox_.pop_front();
        return bytes;
    }

    QNMQuilNamerPacket receivePacket() { return QNMQuilNamerPacket::readFromData(receive()).value(); }

private:
    // Declared before the socket, whose callback fills it, so that it outlives the socket.
    std::deque<QNMData> inbox_;
    UdpSocket socket_;
};

/** A discoverer, with a record of what it has reported. */
class Application {
public:
    struct Reports : QNMSystemDiscoveredDelegate, QNMPacketReceivedDelegate {
        void deviceDiscovered(const QNMQuilNamerDevice& device) override
        {
            devices.push_back(device);
            // Runs after the device is recorded, so the record stands even if the callback
            // releases the discoverer.
            onDevice();
        }

        void quilnamerPacketReceived(const QNMQuilNamerPacket& packet, const QNMPacketInfo& info) override
        {
            packets.emplace_back(packet.command(), info.at("ipaddress"));
        }

        std::vector<QNMQuilNamerDevice> devices;
        std::vector<std::pair<QNMCommand, std::string>> packets;
        std::function<void()> onDevice = [] {};
    };

    Application() { discoverer->setPacketReceivedDelegate(reports); }

    // Must stay ahead of discoverer, whose initializer uses it.
    const std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::shared_ptr<QNMEthernetSystemDiscoverer> discoverer =
        QNMEthernetSystemDiscoverer::ethernetSystemDiscovererWithDelegate(reports);
};

} // namespace skaldo::test
