/** What the outputs of the parsers have in common. */
#pragma once

#include "parsers/json.h"
#include "parsers/parser_output.h"

#include <string>
#include <string_view>

namespace skaldo {

/** The output whose result is the length of its text. */
ParserOutput textOutput(std::string text);

/** An object whose only member so far is "Parser". */
Json beginDocument(std::string_view parser);

/** Ends a document with "Status": "Success", "Fields" and the "Error" object that says there was none. */
ParserOutput successDocument(Json document, Json fields);

/** "Parser", "Status": "Failed" and "Error". */
std::string failureDocument(std::string_view parser, std::string_view message, int code);

/** Ends a member of "Fields" with its "Value" and "Type", and appends it. */
void appendField(Json& fields, Json field, std::string_view value);

/** Appends a member of "Fields" with "ID", "Description", "Value" and "Type". */
void appendDescribedField(Json& fields, std::string_view id, std::string_view description, std::string_view value);

} // namespace skaldo
