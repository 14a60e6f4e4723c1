#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skaldo {

/** RFC 4648: padded, on one line. */
std::string encodeBase64(std::string_view bytes);

/** None if the text has wrong padding or a character outside the alphabet, white space included. */
std::optional<std::string> decodeBase64(std::string_view text);

} // namespace skaldo
