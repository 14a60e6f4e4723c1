/*
 * Drives a discoverer over loopback UDP and checks what it sends, reports and logs. The fixture
 * opens it at host(1) and puts a fake reader at host(255), the broadcast address of that subnet,
 * so queries land in the fake's inbox and the fake's answers go back to host(1). Answers are
 * handled while a test waits in runUntil, runUntilIdle or discovered(), which sends a no-op packet
 * last and waits for it to come through. The last two tests follow a hello all the way to a
 * session and release the discoverer from inside its own callback.
 */
#include "discovery/fakes.h"
#include "platform/net/ipv4.h"
#include "support/platform/captured_log.h"
#include "support/reader/loopback_port.h"

#include <skaldo/session.h>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <unistd.h>

namespace skaldo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;

/** The port is fixed, so each process takes a loopback subnet of its own. */
std::string host(int number)
{
    // Process 1000 gets 127.4.232.x: 1000 / 256 is 3, plus 1 is 4, and 1000 % 256 is 232. The
    // second number runs from 1 to 254, which keeps clear of 127.0.x.x.
    return fmt::format("127.{}.{}.{}", 1 + getpid() / 256 % 254, getpid() % 256, number);
}

// The number becomes the name, the last part of the address and the last MAC byte, so a test can
// tell readers apart by name alone.
QNMAnnouncement announcement(std::uint8_t number, std::int64_t deviceType = 1290)
{
    return {.hostName = std::to_string(number),
            .ipAddress = host(number),
            .macAddress = {0, 1, 2, 3, 4, number},
            .deviceType = deviceType};
}

/** One fake stands at the broadcast address for all the readers of the subnet. */
class Discoverer : public testing::Test, public Application {
protected:
    Discoverer()
    {
        // The source copies interfaces at each call, so a test can change the vector later. It is
        // set before the open, and the destructor removes it because it captures this.
        setNetworkInterfaceSource([this] { return interfaces; });
        EXPECT_TRUE(discoverer->openWithNetworkInterface(host(1)));
    }
    ~Discoverer() override { setNetworkInterfaceSource(nullptr); }

    void answer(const QNMAnnouncement& reader) { subnet.send(QNMHelloPacket(reader).createPacketBuffer(), host(1)); }

    /** The names of the devices reported since the last call, once all that was sent has been handled. */
    std::vector<std::string> discovered()
    {
        // Clearing first keeps the no-op of an earlier call from ending the wait at once. The new
        // one follows everything the fake has sent to the same address, so when it is last in the
        // list, the rest has been handled.
        reports->packets.clear();
        subnet.send(QNMNoopPacket().createPacketBuffer(), host(1));
        EXPECT_TRUE(
            runUntil([&] { return !reports->packets.empty() && reports->packets.back().first == QNMCommand::Noop; }));

        std::vector<std::string> names;
        // Taking the devices out makes the next call return only new ones, whereas scopes keeps
        // growing over the whole test.
        for (const auto& device : std::exchange(reports->devices, {})) {
            names.push_back(device.name);
            scopes.push_back(device.scope);
        }
        return names;
    }

    // The first interface covers only .100 to .103, so host(1) belongs to the second. Removing the
    // second leaves the discoverer without a subnet of its own.
    std::vector<NetworkInterface> interfaces = {
        {"tun0", "tun0", false, *parseIpv4(host(100)), 0xFFFFFFFC, parseIpv4(host(103))},
        {"en0", "lo", false, *parseIpv4(host(1)), 0xFFFFFF00, parseIpv4(host(255))},
    };
    FakeReader subnet{host(255)};
    std::vector<QNMScope> scopes;
    CapturedLog log;
};

TEST_F(Discoverer, ReportsEachReaderThatPassesTheFilterOncePerQuery)
{
    const auto answerTwice = [&] {
        for (int i = 0; i < 2; ++i) {
            for (const auto& reader : {announcement(2, 1290), announcement(3, 1307), announcement(4, 1312)})
                answer(reader);
        }
    };
    // A filter of 1290 lets 1307 through and holds 1312 back, so it is not a plain comparison. The
    // type travels as 05 0A, which is 1290 with the high byte first.
    ASSERT_TRUE(discoverer->startDeviceQueryWithDeviceTypeFilter(1290));
    EXPECT_EQ(subnet.receive(), datagram("04 00 02 00 04 20 02 05 0A"));
    answerTwice();
    EXPECT_THAT(discovered(), ElementsAre("2", "3"));

    // A wider filter alone brings nothing, not even reader 4, which the first filter held back. It
    // takes a new query for readers to be reported again.
    discoverer->setDeviceTypeFilter(0);
    answerTwice();
    EXPECT_THAT(discovered(), IsEmpty());

    ASSERT_TRUE(discoverer->startDeviceQueryWithDeviceTypeFilter(0));
    EXPECT_EQ(subnet.receive(), datagram("04 00 02 00 00"));
    answerTwice();
    EXPECT_THAT(discovered(), ElementsAre("2", "3", "4"));
}

TEST_F(Discoverer, TellsWhereEachReadersAddressLies)
{
    // The address of this reader lies in the subnet, but its flag takes precedence and makes it
    // LinkLocal.
    auto linkLocal = announcement(3);
    linkLocal.networkSettings.isLinkLocalIp = true;
    auto elsewhere = announcement(4);
    // Puts 10 in place of the leading 127, so the address lies outside the interface's subnet.
    elsewhere.ipAddress = "10" + host(255).substr(3);
    for (const auto& reader : {announcement(2), linkLocal, elsewhere})
        answer(reader);
    discovered();

    // With only .100 to .103 left, host(1) lies on no listed interface. The query still succeeds
    // but sends nothing, and reader 2 is reported again, now as Undetermined.
    interfaces.pop_back();
    EXPECT_TRUE(discoverer->startDeviceQueryWithDeviceTypeFilter(0));
    answer(announcement(2));
    discovered();

    using enum QNMScope;
    EXPECT_THAT(scopes, ElementsAre(SameSubnet, LinkLocal, OtherSubnet, Undetermined));
    EXPECT_THAT(log.text(), Not(HasSubstr("Send "))) << "there is no subnet to ask";
}

TEST_F(Discoverer, PassesOtherPacketsOnAndDropsItsOwnAndWhatIsBroken)
{
    auto truncated = QNMHelloPacket(announcement(2)).createPacketBuffer();
    truncated.pop_back();
    auto shortMac = announcement(3);
    shortMac.macAddress.pop_back();

    // The discoverer's hello to itself does arrive, as the log line from host(1) shows, but it is
    // neither reported nor passed on.
    discoverer->sendPacket(QNMHelloPacket(announcement(4)), host(1));
    // In turn: no bytes at all, a hello that lost its last byte, a long run without the magic, and
    // a well-formed hello that carries nothing but the name 5.
    for (const auto& bytes : {QNMData(), truncated, QNMData(60'000, 0xFF), datagram("04 00 01 00 03 22 01 35")})
        subnet.send(bytes, host(1));
    answer(shortMac);
    subnet.send(QNMBootupPacket(announcement(6)).createPacketBuffer(), host(1));
    answer(announcement(7));

    EXPECT_THAT(discovered(), ElementsAre("7"));
    // Hellos go to the other delegate only, so reader 7 does not show up here.
    EXPECT_THAT(reports->packets, ElementsAre(Pair(QNMCommand::Bootup, host(255)), Pair(QNMCommand::Noop, host(255))));
    EXPECT_THAT(log.text(), HasSubstr("Data received from: " + host(1) + ":1069"));
}

TEST_F(Discoverer, AssignsOnlyWellFormedAddressesAndLogsNoPassword)
{
    const QNMNetworkConfiguration sound{.hostName = "till", .ipAddress = "192.168.1.30", .subNetMask = "255.255.255.0"};
    using Config = QNMNetworkConfiguration;
    // These 24 calls must send nothing, so that the first packet to reach the subnet is the
    // operator's. The sound configuration sets no gateway or DNS server, which is accepted.
    for (const auto field : {&Config::ipAddress, &Config::subNetMask, &Config::gateway, &Config::dns}) {
        for (const char* bad : {"192.168.1.300", "192.168.1", "192.168.1.", "1.2.3.4.5", "1.2.3.-4", "1.2.3.4x"}) {
            auto mistyped = sound;
            mistyped.*field = bad;
            discoverer->sendNetworkConfigurationToMacAddress(kMac, "mistyped", "s3cret", mistyped);
        }
    }
    discoverer->sendNetworkConfigurationToMacAddress(kMac, "operator", "s3cret", sound);

    const auto packet = subnet.receivePacket();
    ASSERT_EQ(packet.command(), QNMCommand::IPAssign);
    EXPECT_EQ(packet.findRecord<QNMCredentialsRecord>()->username(), "operator");
    EXPECT_EQ(packet.findRecord<QNMCredentialsRecord>()->password(), "s3cret");
    EXPECT_EQ(packet.findRecord<QNMIPAddressRecord>()->address(), "192.168.1.30");
    EXPECT_THAT(log.text(), HasSubstr("192.168.1.300"));
    EXPECT_THAT(log.text(), Not(HasSubstr("s3cret")));
}

TEST_F(Discoverer, RestartsAReaderAtItsAddressOrThroughTheSubnet)
{
    FakeReader reader(host(2));
    discoverer->sendRestartPacketToIpAddress(host(2), kMac, "direct", "", true);
    // Without an address the packet goes to the broadcast address, and without a user name it
    // carries admin.
    discoverer->sendRestartPacketToIpAddress("", kMac, "", "");

    for (const auto& [packet, username] :
         {std::pair(reader.receivePacket(), "direct"), {subnet.receivePacket(), "admin"}}) {
        ASSERT_EQ(packet.command(), QNMCommand::Restart);
        EXPECT_EQ(packet.flags(), 0);
        EXPECT_EQ(packet.macAddress(), kMac);
        EXPECT_EQ(packet.findRecord<QNMCredentialsRecord>()->username(), username);
    }
}

TEST_F(Discoverer, OpensOnceUntilClosedAndThenCountsDatagramsAnew)
{
    EXPECT_FALSE(discoverer->openWithNetworkInterface(host(1)));
    discoverer->sendIdentifyPacketWithFullBroadcast(false);
    discoverer->sendIdentifyPacketWithFullBroadcast(false);
    // Lets both sends complete before the close, so that their messages reach the log.
    runUntilIdle();
    discoverer->close();
    EXPECT_FALSE(discoverer->startDeviceQueryWithDeviceTypeFilter(0));
    // Sending while closed logs nothing, which is why a single "not open" message precedes the
    // bind failure.
    discoverer->sendPacket(QNMNoopPacket(), host(255));

    // The fake holds host(255), so binding fails, yet the discoverer counts as started from here
    // on: a query is refused as not open and another open as already started, until close() is
    // called. After that the numbering begins at 100 again.
    EXPECT_FALSE(discoverer->openWithNetworkInterface(host(255)));
    EXPECT_FALSE(discoverer->startDeviceQueryWithDeviceTypeFilter(0));
    EXPECT_FALSE(discoverer->openWithNetworkInterface(host(1)));
    discoverer->close();
    EXPECT_TRUE(discoverer->openWithNetworkInterface(host(1)));
    EXPECT_TRUE(discoverer->startDeviceQueryWithDeviceTypeFilter(0));
    runUntilIdle();

    const auto started = "Discovery is already started, please invoke stop method first.";
    const auto notOpen = "QuilNamer is not open";
    EXPECT_THAT(log.messages(), ElementsAre(started, "Send success: 100", "Send success: 101", notOpen,
                                            HasSubstr("bindToPort failed: "), notOpen, started, "Send success: 100"));
}

TEST_F(Discoverer, FindsWhatASessionNeedsToConnect)
{
    const auto reader = std::make_shared<ScriptedReader>();
    reader->answer("GET DEVICE.TYPE", 0, "SK-21");
    const LoopbackPort telnet(reader);
    auto hello = announcement(2);
    hello.ipAddress = LoopbackPort::kHost;
    hello.skccTelnetPort = telnet.port();

    // SK-21 maps to 1290, the default type in announcement(), so the hello below passes the
    // filter.
    ASSERT_TRUE(
        discoverer->startDeviceQueryWithDeviceTypeFilter(QNMQuilNamerDeviceTypeHelper::fromSkaldoDeviceType("SK-21")));
    ASSERT_EQ(subnet.receivePacket().command(), QNMCommand::Identify);
    answer(hello);
    ASSERT_TRUE(runUntil([&] { return !reports->devices.empty(); }));

    const auto& device = reports->devices.front();
    const auto session = QSKSkaldoSystem::skaldoSystemWithHostname(device.ipAddress, device.port, {});
    ASSERT_TRUE(session->connect());
    ASSERT_TRUE(runUntil([&] { return session->isConnected(); }));
    std::optional<std::string> model;
    session->sendCommand("GET DEVICE.TYPE", [&](const QSKResponse& response) { model = response.payload; });
    ASSERT_TRUE(runUntil([&] { return model.has_value(); }));
    EXPECT_EQ(model, "SK-21");
}

TEST_F(Discoverer, MayBeReleasedByItsDelegate)
{
    // Drops the test's reference from inside the discoverer's own callback. Both hellos have been
    // sent by then, and the second must not be reported.
    reports->onDevice = [&] { discoverer.reset(); };
    answer(announcement(2));
    answer(announcement(3));
    ASSERT_TRUE(runUntil([&] { return !discoverer; }));
    runUntilIdle();
    EXPECT_EQ(reports->devices.size(), 1U);
}

} // namespace
} // namespace skaldo::test
