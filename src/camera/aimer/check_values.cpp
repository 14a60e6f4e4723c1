/*
 * Computes the link's check values: a 4-bit CRC taken a nibble at a time from a table, a symbol
 * folded from two of these, and a 16-bit CRC taken bit by bit.
 */
#include "camera/aimer/check_values.h"

#include "camera/aimer/link_tables.h"

#include <algorithm>

namespace skaldo::kr7 {
namespace {

/** The remainder of n x^4, by n. */
constexpr std::uint8_t kCrc4Remainders[] = {0, 7, 14, 9, 11, 12, 5, 2, 1, 6, 15, 8, 10, 13, 4, 3};
constexpr unsigned kCrc16Polynomial = 0x1021;

} // namespace

std::uint8_t crc4(std::uint8_t init, std::uint64_t value, int nbits)
{
    // Shifting by 64 would be undefined, so a full-width value skips the mask.
    if (nbits < 64)
        value &= (std::uint64_t{1} << nbits) - 1;
    std::uint8_t crc = init;
    // The width is rounded up to whole nibbles, highest first: 6 bits are taken at shifts 4 and 0.
    for (int shift = (nbits + 3) / 4 * 4 - 4; shift >= 0; shift -= 4)
        crc = kCrc4Remainders[(crc ^ (value >> shift)) & 0xF];
    return crc;
}

std::uint8_t crc55(std::uint8_t init, std::uint64_t value, int nbits)
{
    // crc55(0, 2, 4) folds the remainders 14 and 9 into (4 * 14 + 9) % 55 = 10.
    return static_cast<std::uint8_t>((4 * crc4(init, value, nbits) + crc4(init + 1, value, nbits)) % kSymbolCount);
}

std::uint16_t CalculateCrc(std::span<const std::uint8_t> data, std::uint16_t init)
{
    unsigned crc = init;
    for (const unsigned byte : data) {
        crc ^= byte << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc << 1) ^ (crc & 0x8000 ? kCrc16Polynomial : 0);
    }
    return static_cast<std::uint16_t>(crc);
}

std::uint16_t CalculateResponseCrc(std::span<const std::uint8_t> frame)
{
    const std::uint16_t crc = CalculateCrc(frame.first(frame.size() - 2), 0);
    return static_cast<std::uint16_t>(crc << 8 | crc >> 8);
}

bool ValidateResponseCrc(std::span<const std::uint8_t> frame)
{
    // A frame that ends in its own CRC, high byte first, leaves 0. Zeros alone leave 0 as well,
    // hence the second test, which also makes an empty frame a bad one.
    return CalculateCrc(frame, 0) != 0 || std::ranges::all_of(frame, [](std::uint8_t byte) { return byte == 0; });
}

} // namespace skaldo::kr7
