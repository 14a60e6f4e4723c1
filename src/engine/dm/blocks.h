#pragma once

#include "engine/dm/versions.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace skaldo::dm {

/** Takes all the codewords of a symbol of this size and gives its corrected data codewords. */
std::optional<std::vector<std::uint8_t>> correctBlocks(std::span<const std::uint8_t> codewords, const Version& version);

} // namespace skaldo::dm
