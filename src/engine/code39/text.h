#pragma once

#include <skaldo/engine.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skaldo::code39 {

/** A character's place is its value for the check character. */
constexpr std::string_view CHARS39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

struct Text {
    TQResultType type;
    std::string bytes;
};

/** What the characters between start and stop mean under the family's flags. */
std::optional<Text> decodeText(std::string_view data, std::uint32_t flags);

/** The vehicle identification number among the characters between start and stop. */
std::optional<std::string> findVin(std::string data);

} // namespace skaldo::code39
