/*
 * Sends discovery packets over virtual network links, first from a discoverer opened on no
 * particular interface and then from one bound to a single link. The test starts itself again
 * under unshare, and an environment variable tells the inner run to do the work. Inside, two fake
 * readers sit behind one link each, and what they receive shows where a query went.
 */
#include "discovery/fakes.h"
#include "platform/net/ipv4.h"
#include "support/platform/manual_clock.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::IsEmpty;

constexpr char kIsolatedMark[] = "SKALDO_TEST_IS_ISOLATED";
constexpr char kIsolate[] = "unshare --map-root-user --net";

bool run(const std::string& command)
{
    // ip is often in one of the sbin directories, which a user's path may lack.
    return std::system(("PATH=$PATH:/usr/sbin:/sbin; " + command).c_str()) == 0;
}

/** A reader in a network namespace of its own, at the far end of a virtual cable from this one's `link`. */
std::unique_ptr<FakeReader> readerBehind(const std::string& link, const std::string& subnet)
{
    // The descriptor is the way back. It is not inherited by the commands, so they reach it
    // through this process's /proc entry.
    const int home = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(unshare(CLONE_NEWNET), 0);
    EXPECT_TRUE(run(fmt::format("ip link add far type veth peer name {0} netns {1} && "
                                "nsenter --net={1} ip link set {0} up && ip link set far up && "
                                "ip address add {2}.2/24 dev far",
                                link, fmt::format("/proc/{}/fd/{}", getpid(), home), subnet)));
    // A socket stays in the namespace it was created in, so the reader is built before the thread
    // returns home.
    auto reader = std::make_unique<FakeReader>("far");
    EXPECT_EQ(setns(home, CLONE_NEWNET), 0);
    close(home);

    EXPECT_TRUE(run(fmt::format("ip address add {}.1/24 dev {}", subnet, link)));
    // The link needs a moment after both ends are up.
    EXPECT_TRUE(runUntil([&] { return run(fmt::format("ip link show {} | grep -q 'state UP'", link)); }));
    return reader;
}

void discoverOverTwoLinks()
{
    const auto first = readerBehind("eth0", "192.168.7");
    const auto second = readerBehind("wlan0", "10.1.2");
    ASSERT_EQ(findNetworkInterface("en1").value().systemName, "wlan0");
    const auto hello = [](const char* address) {
        return QNMHelloPacket({.ipAddress = address, .macAddress = kMac}).createPacketBuffer();
    };
    ManualClock clock;

    Application anywhere;
    ASSERT_TRUE(anywhere.discoverer->openWithNetworkInterface());
    ASSERT_TRUE(anywhere.discoverer->startDeviceQueryWithDeviceTypeFilter(0));
    EXPECT_EQ(first->receive(), datagram("04 00 02 00 00"));
    first->send(hello("192.168.7.2"), "192.168.7.255");
    ASSERT_TRUE(runUntil([&] { return !anywhere.reports->devices.empty(); }));
    EXPECT_THAT(anywhere.reports->packets, IsEmpty()) << "its own query came back";

    // Without a default route, as on a link that has only readers on it.
    anywhere.discoverer->sendFlashPacketWithMacAddress(kMac);
    EXPECT_EQ(first->receivePacket().command(), QNMCommand::Hello);
    EXPECT_EQ(first->receive(), datagram("04 40 07 00 08 21 06 00 1A 2B 3C 4D 5E"));
    anywhere.discoverer->close();

    Application bound;
    ASSERT_TRUE(bound.discoverer->openWithNetworkInterface("en1"));
    ASSERT_TRUE(bound.discoverer->startDeviceQueryWithDeviceTypeFilter(0, true));
    EXPECT_EQ(second->receive(), datagram("04 00 02 00 00"));
    // The query repeats every 500 ms. Changing the filter 1 ms earlier shows that the repeat uses
    // the new one: 1280 is 5 x 256, the final bytes 05 00.
    clock.advance(499ms);
    bound.discoverer->setDeviceTypeFilter(1280);
    clock.advance(1ms);
    EXPECT_EQ(second->receive(), datagram("04 40 02 00 04 20 02 05 00"));

    bound.discoverer->setDeviceTypeFilter(0);
    // Sent first, so it would be devices[0] if the bound discoverer listened on the other link
    // too.
    first->send(hello("192.168.7.2"), "255.255.255.255");
    second->send(hello("10.1.2.2"), "255.255.255.255");
    ASSERT_TRUE(runUntil([&] { return !bound.reports->devices.empty(); }));
    EXPECT_EQ(bound.reports->devices[0].ipAddress, "10.1.2.2");
    EXPECT_EQ(bound.reports->devices[0].scope, QNMScope::SameSubnet);
}

// Only a process without threads can enter a user namespace, so the test starts itself again inside one.
TEST(Broadcast, ReachesReadersOnRealLinks)
{
    // The inner run ends here, so it does not start yet another one.
    if (std::getenv(kIsolatedMark))
        return discoverOverTwoLinks();
    // Tries the setup in a throwaway namespace, to skip where it is not permitted.
    if (!run(fmt::format("{} ip link add type veth", kIsolate)))
        GTEST_SKIP() << "this machine allows no network namespace with virtual links";
    // The link is resolved here because in the shell /proc/self would be another program.
    EXPECT_TRUE(run(fmt::format("{}=1 {} '{}' --gtest_filter=Broadcast.* --gtest_brief=1", kIsolatedMark, kIsolate,
                                std::filesystem::read_symlink("/proc/self/exe").string())));
}

} // namespace
} // namespace skaldo::test
