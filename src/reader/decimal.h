#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace skaldo {

// Both allow white space and a sign before the digits, and give none for a number that does not fit.

/** The number with which the text begins: 87 for "87%". */
std::optional<std::int32_t> leadingInteger(std::string_view text);

/** The number that the text is, with nothing but white space after it. */
std::optional<std::int32_t> wholeInteger(std::string_view text);

} // namespace skaldo
