/**
 * Parses the structured carrier message of MaxiCode parcel labels. A flawed message still gives the fields read so
 * far, with the result 1 (length out of bounds), 2 (a field too long) or 3 (not terminated).
 */
#pragma once

#include "parsers/parser_output.h"

#include <string_view>

namespace skaldo {

constexpr const char* kScmVersion = "1.0.0";

ParserOutput SCM_getJSON(std::string_view data);

/** "name: value" lines. */
ParserOutput SCM_getFormattedText(std::string_view data);

} // namespace skaldo
