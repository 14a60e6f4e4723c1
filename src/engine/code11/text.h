#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace skaldo::code11 {

/** A character's place is its value for the check characters. */
constexpr std::string_view kAlphabet = "0123456789-";

/** The data among the characters between start and stop, if they end in the check characters that the flags ask for. */
std::optional<std::string_view> checkedData(std::string_view letters, std::uint32_t flags);

} // namespace skaldo::code11
