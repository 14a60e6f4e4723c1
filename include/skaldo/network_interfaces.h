/**
 * The machine's network interfaces, as discovery sees them.
 *
 * Any thread may call these functions, and a replaced source is called on the thread that asks. The library owns a
 * source until it is replaced. A list that cannot be obtained is empty.
 */
#pragma once

#include <skaldo/export.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skaldo {

/** a.b.c.d as the number a * 2^24 + b * 2^16 + c * 2^8 + d. */
using Ipv4Address = std::uint32_t;

/** One IPv4 address of an interface that is up. */
struct NetworkInterface {
    /**
     * Ethernet and wireless interfaces are "en0", "en1" and so on: those with a link before those without, and hardware
     * before virtual ones. The others keep the system's name.
     */
    std::string name;
    /** Such as "eth0" or "wlp2s0". */
    std::string systemName;
    bool isLoopback = false;
    Ipv4Address address = 0;
    Ipv4Address netmask = 0;
    std::optional<Ipv4Address> broadcast;
};

using NetworkInterfaceSource = std::function<std::vector<NetworkInterface>()>;

/** The "en" interfaces come first, in the order of their numbers. */
SKALDO_EXPORT std::vector<NetworkInterface> networkInterfaces();

/** Replaces the list; an empty source brings the system's back. */
SKALDO_EXPORT void setNetworkInterfaceSource(NetworkInterfaceSource source);

} // namespace skaldo
