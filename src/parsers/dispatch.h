#pragma once

#include "parsers/parser_output.h"

#include <skaldo/parsers.h>

#include <string_view>

namespace skaldo {

/** The JSON document for a code that no parser accepts. Applications match on it, the misspelling included. */
constexpr std::string_view kParserFailureDocument = "{\n"
                                                    "\t\"Parser\":\t\"Unknown\",\n"
                                                    "\t\"Version\":\t\"Unkown\",\n"
                                                    "\t\"Status\":\t\"Failed\",\n"
                                                    "\t\"Error\":\t{\n"
                                                    "\t\t\"ErrorMessage\":\t\"Unsupported barcode parser.\",\n"
                                                    "\t\t\"ErrorCode\":\t-1\n"
                                                    "\t}\n"
                                                    "}";

/** One decoded code. */
struct ParserInput {
    std::string_view data;
    /** The engine's result type number of the symbology; 0 when it has none. */
    int resultType = 0;
    /** Also true when the caller cannot tell. */
    bool isGS1 = false;
};

TQParserMask supportedParsers();

/** What TQP_getJSON and TQP_getFormattedText give. */
ParserOutput parseCode(TQParserMask parserMask, const ParserInput& input, OutputMode mode);

} // namespace skaldo
