#pragma once

#include <bit>
#include <cstdint>

namespace skaldo::qr {

/** The wrong bits that format and version information may have. */
constexpr int kMaxWrongBits = 3;

/** The data bits, followed by the remainder of their division by the generator polynomial. */
constexpr std::uint32_t bchEncode(std::uint32_t data, std::uint32_t generator)
{
    const std::uint32_t shifted = data << (std::bit_width(generator) - 1);
    std::uint32_t remainder = shifted;
    while (std::bit_width(remainder) >= std::bit_width(generator))
        remainder ^= generator << (std::bit_width(remainder) - std::bit_width(generator));
    return shifted | remainder;
}

constexpr int numBitsDiffering(std::uint32_t a, std::uint32_t b)
{
    return std::popcount(a ^ b);
}

} // namespace skaldo::qr
