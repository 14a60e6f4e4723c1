#pragma once

#include <cstdint>
#include <span>

namespace skaldo::kr7 {

/** The CRC of the value's low `nbits` bits with the generator x^4 + x^2 + x + 1. `init` is below 16. */
std::uint8_t crc4(std::uint8_t init, std::uint64_t value, int nbits);

/** Two such CRCs folded into one symbol, 0 to 54. */
std::uint8_t crc55(std::uint8_t init, std::uint64_t value, int nbits);

/** Polynomial 0x1021, most significant bit first; from 0, this is CRC-16/XMODEM. */
std::uint16_t CalculateCrc(std::span<const std::uint8_t> data, std::uint16_t init);

/** The CRC of all but the last two bytes, with its own bytes exchanged. The frame has at least two. */
std::uint16_t CalculateResponseCrc(std::span<const std::uint8_t> frame);

/** True for a BAD frame: one that does not end in its CRC, or holds nothing but zeros. */
bool ValidateResponseCrc(std::span<const std::uint8_t> frame);

} // namespace skaldo::kr7
