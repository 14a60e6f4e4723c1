/*
 * Runs the TCP stream and the UDP socket over the loopback interface, with the test playing the
 * peer. The TCP fixture binds a port in its constructor, but connect() is what starts listening,
 * so a test gets an accepted connection from connect() and a refused one from open() alone. The
 * callback that open() installs records the events in order and does the reading and writing, and
 * runUntilEvent() waits for a given event.
 */
#include "platform/bytes.h"
#include "platform/net/ipv4.h"
#include "platform/net/tcp_stream.h"
#include "platform/net/udp_socket.h"
#include "support/platform/run_queues.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <thread>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using enum StreamEvent;

class TcpStreamTest : public testing::Test {
protected:
    TcpStreamTest()
    {
        // The port is left at 0, so the system picks a free one, and getsockname() reads it back
        // for the stream to connect to.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        stream = makeTcpStream("localhost", ntohs(address.sin_port));
    }
    ~TcpStreamTest() override { close(listener); }

    void open()
    {
        stream->open([this](StreamEvent event) {
            events.push_back(event);
            std::array<std::uint8_t, 1024> buffer{};
            while (const auto count = event == BytesAvailable ? stream->read(buffer).value() : 0)
                received += asChars(std::span(buffer).first(count));
            // write() may take just a part of the text, so the view drops what was accepted and
            // the next SpaceAvailable goes on from there.
            if (event == SpaceAvailable && !unsent.empty())
                unsent.remove_prefix(stream->write(asBytes(unsent)).value());
        });
    }

    /** Returns the peer's end. */
    int connect()
    {
        // Listening has to come before open(), or the connection would be refused. The kernel
        // completes connections from the backlog by itself, so Opened can arrive before accept()
        // is called. The caller closes the returned descriptor.
        listen(listener, 1);
        open();
        EXPECT_TRUE(runUntilEvent(Opened));
        return accept(listener, nullptr, nullptr);
    }

    bool runUntilEvent(StreamEvent event)
    {
        return runUntil([&] { return std::ranges::count(events, event) > 0; });
    }

    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    std::unique_ptr<ByteStream> stream;
    std::vector<StreamEvent> events;
    std::string received;
    // A view into a string of the test, which must outlive the transfer.
    std::string_view unsent;
};

TEST_F(TcpStreamTest, CarriesMoreThanTheBuffersHoldAndEndsOnlyAfterTheLastByte)
{
    std::string message(8'000'000, '\0');
    // Marks every 997th byte with the low eight bits of its position (997 gives 0xE5), so that a
    // lost or shifted block shows up in the comparison.
    for (std::size_t i = 0; i < message.size(); i += 997)
        message[i] = static_cast<char>(i);
    unsent = message;

    // The capture calls connect() on the test's thread before the new thread starts, and unsent is
    // set by then because space may be reported during that wait. The peer sends nothing back
    // until it has the whole message.
    const std::jthread echo([peer = connect(), size = message.size()] {
        std::string all(size, '\0');
        recv(peer, all.data(), size, MSG_WAITALL);
        send(peer, all.data(), size, MSG_NOSIGNAL);
        close(peer);
    });
    EXPECT_TRUE(runUntilEvent(Ended));
    // Compared outside the matcher, so that a failure doesn't print eight million bytes.
    EXPECT_TRUE(received == message);
    EXPECT_EQ(events.back(), Ended);
    stream->close();
}

TEST_F(TcpStreamTest, ReportsARefusedConnection)
{
    open();
    ASSERT_TRUE(runUntilEvent(Failed));
    EXPECT_THAT(events, ElementsAre(Failed));
    EXPECT_EQ(stream->error()->domain, kPosixErrorDomain);
}

TEST_F(TcpStreamTest, WritingToAClosedPeerFailsWithoutASignal)
{
    close(connect());
    // Writes can still succeed just after the peer has closed, until its answer arrives. Even a
    // count of 0 keeps the loop going, since it tests whether there is a value.
    while (stream->write(asBytes("anyone there?")))
        std::this_thread::yield();
    EXPECT_EQ(stream->write(asBytes("hello?")), std::nullopt);
    EXPECT_EQ(stream->error()->code, EPIPE);
}

TEST_F(TcpStreamTest, ClosingIsSilentAndReachesThePeer)
{
    const int peer = connect();
    runUntilIdle();
    // The peer's end of stream may already be on its way when the stream is destroyed. With the
    // list cleared first, anything in it later was delivered too late.
    events.clear();
    shutdown(peer, SHUT_WR);
    stream.reset();

    char byte = 0;
    EXPECT_EQ(recv(peer, &byte, 1, 0), 0);
    runUntilIdle();
    EXPECT_THAT(events, ElementsAre());
    close(peer);
}

TEST(UdpSocket, DeliversDatagramsInOrderAndReportsEachSend)
{
    std::vector<std::size_t> sizes;
    std::vector<int> outcomes;
    // A sent datagram logs its tag and a failed one the negated tag, so one list shows both order
    // and outcome.
    UdpSocket sender({.sent = [&](int tag) { outcomes.push_back(tag); },
                      .sendFailed = [&](int tag, const Error&) { outcomes.push_back(-tag); }});
    UdpSocket receiver({.received = [&](std::span<const std::uint8_t> datagram, Ipv4Address address, int port) {
        EXPECT_EQ(formatIpv4(address), "127.0.0.1");
        EXPECT_EQ(port, sender.localPort());
        sizes.push_back(datagram.size());
    }});
    ASSERT_FALSE(receiver.bind(0, "lo"));
    ASSERT_FALSE(receiver.beginReceiving());

    sender.send({}, "127.0.0.1", receiver.localPort(), 60s, 1);
    // An IPv4 datagram carries at most 65,507 bytes of UDP data, so tag 2 fails, and it must not
    // hold up the sends behind it. The empty datagram before it does arrive, with size 0.
    sender.send(std::vector<std::uint8_t>(70'000), "127.0.0.1", receiver.localPort(), 60s, 2);
    sender.send(std::vector<std::uint8_t>(60'000), "127.0.0.1", receiver.localPort(), 60s, 3);
    sender.send({1, 2}, "localhost", receiver.localPort(), 60s, 4);
    ASSERT_TRUE(runUntil([&] { return sizes.size() == 3 && outcomes.size() == 4; }));
    EXPECT_THAT(sizes, ElementsAre(0, 60'000, 2));
    EXPECT_THAT(outcomes, ElementsAre(1, -2, 3, 4));

    EXPECT_EQ(UdpSocket({}).bind(receiver.localPort(), "lo")->code, EADDRINUSE);
    EXPECT_EQ(UdpSocket({}).bind(0, "nowhere0")->code, ENODEV);
}

} // namespace
} // namespace skaldo::test
