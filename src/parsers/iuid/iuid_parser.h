/** Parses item unique identification (IUID) markings, and builds the item's identifier (UII) from them. */
#pragma once

#include "parsers/parser_output.h"
#include "parsers/parser_version.h"

#include <string_view>

namespace skaldo {

constexpr int getIUIDVersion()
{
    return ParserVersion{1, 0, 0}.packed();
}

/** A failure gives a document too. Its result is the error code without its fraction. */
ParserOutput IUID_getJSON(std::string_view data);

/** "(identifier) value" lines. */
ParserOutput IUID_getFormattedText(std::string_view data);

} // namespace skaldo
