#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace skaldo {

constexpr std::size_t kVinLength = 17;

/**
 * Where in the text a valid vehicle identification number starts, after the import mark and the characters that labels
 * put around it. The letter O, which no such number holds, is taken for a zero and rewritten.
 */
std::optional<std::size_t> ValidateVIN(std::span<char> text);

} // namespace skaldo
