#include <skaldo/network_interfaces.h>

#include "platform/immortal.h"
#include "platform/replaceable.h"

#include <fmt/core.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

// After <net/if.h>, which lacks IFF_LOWER_UP.
#include <linux/if.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace skaldo {
namespace {

bool hasFamily(const sockaddr* address, int family)
{
    return address && address->sa_family == family;
}

Ipv4Address ipv4Of(const sockaddr* address)
{
    return hasFamily(address, AF_INET) ? ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) : 0;
}

NetworkInterface interfaceOf(const ifaddrs& entry)
{
    // A further address may be labelled "eth0:1".
    const std::string_view label = entry.ifa_name;
    const std::string name(label.substr(0, label.find(':')));

    NetworkInterface result{name, name, (entry.ifa_flags & IFF_LOOPBACK) != 0, ipv4Of(entry.ifa_addr),
                            ipv4Of(entry.ifa_netmask)};
    if (entry.ifa_flags & IFF_BROADCAST) {
        // An address that was added without a broadcast address reports zero or itself, yet the subnet's works.
        const auto reported = ipv4Of(entry.ifa_broadaddr);
        result.broadcast = reported != 0 && reported != result.address ? reported : result.address | ~result.netmask;
    }
    return result;
}

/** The system names of the Ethernet and wireless links, the likeliest to reach a reader first. */
std::vector<std::string> ethernetLinks(const ifaddrs* list)
{
    struct Link {
        std::string name;
        std::pair<bool, bool> isUnpluggedAndIsVirtual;
    };
    std::vector<Link> links;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Wireless links present themselves as Ethernet too.
        if (!hasFamily(entry->ifa_addr, AF_PACKET) ||
            reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr)->sll_hatype != ARPHRD_ETHER)
            continue;
        std::error_code ignored;
        const bool isHardware =
            std::filesystem::exists(fmt::format("/sys/class/net/{}/device", entry->ifa_name), ignored);
        links.push_back({entry->ifa_name, {(entry->ifa_flags & IFF_LOWER_UP) == 0, !isHardware}});
    }
    std::ranges::stable_sort(links, {}, &Link::isUnpluggedAndIsVirtual);

    std::vector<std::string> names(links.size());
    std::ranges::transform(links, names.begin(), &Link::name);
    return names;
}

std::vector<NetworkInterface> systemInterfaces()
{
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return {};
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(first, freeifaddrs);

    std::vector<NetworkInterface> interfaces;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        if (hasFamily(entry->ifa_addr, AF_INET) && (entry->ifa_flags & IFF_UP))
            interfaces.push_back(interfaceOf(*entry));
    }

    auto unnamed = interfaces.begin();
    int number = 0;
    for (const auto& link : ethernetLinks(first)) {
        const auto rest =
            std::stable_partition(unnamed, interfaces.end(), [&](const auto& each) { return each.systemName == link; });
        if (rest == unnamed)
            continue;
        for (; unnamed != rest; ++unnamed)
            unnamed->name = fmt::format("en{}", number);
        ++number;
    }
    return interfaces;
}

} // namespace

std::vector<NetworkInterface> networkInterfaces()
{
    const auto source = immortal<Replaceable<NetworkInterfaceSource>>().get();
    return source ? source() : systemInterfaces();
}

void setNetworkInterfaceSource(NetworkInterfaceSource source)
{
    immortal<Replaceable<NetworkInterfaceSource>>().replace(std::move(source));
}

} // namespace skaldo
