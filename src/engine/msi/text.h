#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace skaldo::msi {

/** The data among a symbol's digits, if they end in the check digits that the flags ask for and are not all zeros. */
std::optional<std::string_view> checkedData(std::string_view digits, std::uint32_t flags);

} // namespace skaldo::msi
