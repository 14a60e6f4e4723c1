/** Parses health industry bar code data: primary, secondary or both. The check character is not verified. */
#pragma once

#include "parsers/parser_output.h"
#include "parsers/parser_version.h"

#include <string_view>

namespace skaldo {

constexpr ParserVersion kHibcVersion{1, 0, 0};

constexpr int getHIBCVersion()
{
    return kHibcVersion.packed();
}

ParserOutput HIBC_getJSON(std::string_view data);

/** "description: value" lines. */
ParserOutput HIBC_getFormattedText(std::string_view data);

} // namespace skaldo
