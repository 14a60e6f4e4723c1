/*
 * Builds the documents and results that the parsers share. A parser opens a document with
 * beginDocument, collects its fields in an array and hands both to successDocument, while
 * failureDocument makes a complete document in one call.
 */
#include "parsers/documents.h"

#include <utility>

namespace skaldo {

ParserOutput textOutput(std::string text)
{
    // Taken before the move, which may leave `text` empty. It counts bytes, so a two-byte UTF-8
    // character adds 2.
    const auto length = static_cast<double>(text.size());
    return {length, std::move(text)};
}

Json beginDocument(std::string_view parser)
{
    Json document = Json::object();
    document.add("Parser", parser);
    return document;
}

ParserOutput successDocument(Json document, Json fields)
{
    // These keys have blanks where those of a failure have none. Applications rely on both.
    Json error = Json::object();
    error.add("Error Message", "Success");
    error.add("Error Code", 0.0);

    document.add("Status", "Success");
    document.add("Fields", std::move(fields));
    document.add("Error", std::move(error));
    return textOutput(document.print());
}

// Gives only the text, because the caller's result may differ from `code`: HIBC can return -5 with
// a document that says -1.
std::string failureDocument(std::string_view parser, std::string_view message, int code)
{
    Json error = Json::object();
    error.add("ErrorMessage", message);
    error.add("ErrorCode", code);

    Json document = beginDocument(parser);
    document.add("Status", "Failed");
    document.add("Error", std::move(error));
    return document.print();
}

void appendField(Json& fields, Json field, std::string_view value)
{
    field.add("Value", value);
    field.add("Type", "String");
    fields.append(std::move(field));
}

void appendDescribedField(Json& fields, std::string_view id, std::string_view description, std::string_view value)
{
    Json field = Json::object();
    field.add("ID", id);
    field.add("Description", description);
    appendField(fields, std::move(field), value);
}

} // namespace skaldo
