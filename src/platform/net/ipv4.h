#pragma once

#include <skaldo/network_interfaces.h>

#include <optional>
#include <string>
#include <string_view>

namespace skaldo {

std::string formatIpv4(Ipv4Address address);

/** Exactly four decimal numbers from 0 to 255 with dots between them, and nothing else. */
std::optional<Ipv4Address> parseIpv4(std::string_view text);

/** The first interface with this name, system name or address. */
std::optional<NetworkInterface> findNetworkInterface(std::string_view text);

} // namespace skaldo
