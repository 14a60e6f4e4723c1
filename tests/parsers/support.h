#pragma once

#include "parsers/parser_output.h"

#include <string>
#include <string_view>
#include <vector>

namespace skaldo::test {

/** The output's JSON document without white space between tokens; "invalid" when it is missing or does not parse. */
std::string compactJson(const ParserOutput& output);

/** The names of the document's members, in order. */
std::vector<std::string> keysOf(const ParserOutput& output);

/** For each object in the document's array `arrayKey`, the values of `keys` joined by "|". Absent ones are skipped. */
std::vector<std::string> rowsOf(const ParserOutput& output, const char* arrayKey, const std::vector<const char*>& keys);

/** Writes the separators of ISO/IEC 15434 messages: "|" becomes GS, "^" RS and "~" EOT. */
std::string withSeparators(std::string_view text);

} // namespace skaldo::test
