#include "platform/net/ipv4.h"

#include <fmt/core.h>

#include <charconv>

namespace skaldo {
namespace {

constexpr int kOctets = 4;
constexpr int kOctetBits = 8;

} // namespace

std::string formatIpv4(Ipv4Address address)
{
    const auto octet = [&](int index) { return static_cast<std::uint8_t>(address >> (kOctetBits * index)); };
    return fmt::format("{}.{}.{}.{}", octet(3), octet(2), octet(1), octet(0));
}

std::optional<Ipv4Address> parseIpv4(std::string_view text)
{
    Ipv4Address address = 0;
    const char* next = text.data();
    const char* const end = next + text.size();
    for (int i = 0; i < kOctets; ++i) {
        if (i > 0 && (next == end || *next++ != '.'))
            return std::nullopt;
        std::uint8_t octet = 0;
        const auto result = std::from_chars(next, end, octet);
        if (result.ec != std::errc())
            return std::nullopt;
        address = address << kOctetBits | octet;
        next = result.ptr;
    }
    return next == end ? std::optional(address) : std::nullopt;
}

std::optional<NetworkInterface> findNetworkInterface(std::string_view text)
{
    const auto address = parseIpv4(text);
    for (auto& each : networkInterfaces()) {
        if (each.name == text || each.systemName == text || each.address == address)
            return std::move(each);
    }
    return std::nullopt;
}

} // namespace skaldo
