/** Parses ISBT 128, the labelling of blood, tissue and cell products. */
#pragma once

#include "parsers/parser_output.h"
#include "parsers/parser_version.h"

#include <string_view>

namespace skaldo {

constexpr int getISBTVersion()
{
    return ParserVersion{1, 0, 0}.packed();
}

ParserOutput ISBT_getJSON(std::string_view data);

ParserOutput ISBT_getFormattedText(std::string_view data);

} // namespace skaldo
