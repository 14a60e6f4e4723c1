#pragma once

#include <string>
#include <string_view>

namespace skaldo {

/**
 * Turns the shift pairs of full-ASCII Code 39 and Code 93 into the characters that they stand for. `shifts` holds the
 * symbology's four shift characters, in the order of $, %, / and +. A text with an invalid pair stays as it is.
 */
std::string decodeExtended(std::string_view text, std::string_view shifts);

} // namespace skaldo
