/*
 * Computes two running hashes, one of 64 and one of 32 bits, whose arithmetic wraps at the width
 * of the type.
 */
#include "engine/checks/hash.h"

namespace skaldo {
namespace {

template <typename Bytes>
std::uint64_t fnv1a(const Bytes& bytes)
{
    constexpr std::uint64_t kOffsetBasis = 0xCBF29CE484222325;
    constexpr std::uint64_t kPrime = 0x100000001B3;

    std::uint64_t hash = kOffsetBasis;
    // The cast gives equal bytes the same hash whether they come as characters or as unsigned
    // numbers.
    for (const auto byte : bytes)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * kPrime;
    return hash;
}

} // namespace

std::uint64_t TQHash64(std::span<const std::uint8_t> bytes)
{
    return fnv1a(bytes);
}

std::uint64_t TQHash64(std::string_view bytes)
{
    return fnv1a(bytes);
}

std::uint32_t RSHash(std::string_view bytes)
{
    constexpr std::uint32_t kFirstMultiplier = 63689;
    constexpr std::uint32_t kMultiplierGrowth = 378551;

    std::uint32_t hash = 0;
    std::uint32_t multiplier = kFirstMultiplier;
    for (const char byte : bytes) {
        // The sign is extended, so a byte of 0xFF subtracts 1 on every platform.
        hash = hash * multiplier + static_cast<std::uint32_t>(static_cast<std::int8_t>(byte));
        multiplier *= kMultiplierGrowth;
    }
    return hash;
}

} // namespace skaldo
