/*
 * Decoders that take a whole file in memory and return an empty image if they cannot read it.
 */
#pragma once

#include <skaldo/image.h>

#include <cstdint>
#include <span>

namespace skaldo {

Image decodePng(std::span<const std::uint8_t> file);
Image decodeJpeg(std::span<const std::uint8_t> file);
Image decodeBmp(std::span<const std::uint8_t> file);

} // namespace skaldo
