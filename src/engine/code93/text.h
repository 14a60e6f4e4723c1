#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skaldo::code93 {

/** A character's place is its value for the check characters. The letters a to d stand for ($), (%), (/) and (+). */
constexpr std::string_view CHARS93 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%abcd";

/** The data among the characters between start and stop, if the two check characters at their end are right. */
std::optional<std::string_view> checkedData(std::string_view letters);

std::string CODE93_decodeExtended(std::string_view data);

} // namespace skaldo::code93
