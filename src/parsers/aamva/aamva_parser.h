/** Parses North American driver's licences, identification cards and vehicle documents. */
#pragma once

#include "parsers/parser_output.h"
#include "parsers/parser_version.h"

#include <string_view>

namespace skaldo {

constexpr ParserVersion kAamvaVersion{2, 0, 0};

constexpr int getAAMVAVersion()
{
    return kAamvaVersion.packed();
}

/** A card with too many warnings gives a "Failed" document, with its length as the result. */
ParserOutput AAMVA_getJSON(std::string_view data);

/** "name: value" lines. A card with too many warnings gives an empty text. */
ParserOutput AAMVA_getFormattedText(std::string_view data);

namespace aamva {

constexpr int getMajor()
{
    return kAamvaVersion.major;
}

constexpr int getMinor()
{
    return kAamvaVersion.minor;
}

} // namespace aamva
} // namespace skaldo
