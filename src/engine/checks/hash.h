#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace skaldo {

/** For recognising data seen before. The value is not stable between versions: never store or send it. */
std::uint64_t TQHash64(std::span<const std::uint8_t> bytes);
std::uint64_t TQHash64(std::string_view bytes);

/** A 32-bit multiplicative string hash, over the bytes taken as signed. */
std::uint32_t RSHash(std::string_view bytes);

} // namespace skaldo
