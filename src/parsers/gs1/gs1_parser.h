/** Splits GS1 element strings at their application identifiers. Check digits, dates and characters are not checked. */
#pragma once

#include "parsers/parser_output.h"
#include "parsers/parser_version.h"

#include <string_view>

namespace skaldo {

constexpr ParserVersion kGs1Version{1, 0, 1};

constexpr int getGS1Version()
{
    return kGs1Version.packed();
}

ParserOutput GS1_getJSON(std::string_view data);

/** "(AI) value " for each element. */
ParserOutput GS1_getFormattedText(std::string_view data);

} // namespace skaldo
