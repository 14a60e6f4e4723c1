/*
 * Turns the record that iuid::IUID_parse makes of a marking into the two outputs a caller can ask
 * for, a JSON document or plain text. Both entry points parse the data afresh and share no state.
 * The JSON one assembles its document from the small builders above it and leaves out the fields
 * when there is an error; the text one then gives just the error's code.
 */
#include "parsers/iuid/iuid_parser.h"

#include "parsers/documents.h"
#include "parsers/iuid/message.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace skaldo {
namespace {

using iuid::Finding;
using iuid::IUIDRecord;

// The line break goes before an entry, not after it, so the text does not end with one.
std::string formatElements(const IUIDRecord& record)
{
    std::string text;
    for (const auto& [identifier, value] : record.elements.entries)
        text += fmt::format("{}({}) {}", text.empty() ? "" : "\n", identifier, toUtf8(value));
    return text;
}

// Needs a record without an error: format is null after a bad header, and it is dereferenced here
// for each element.
Json fieldsOf(const IUIDRecord& record)
{
    Json fields = Json::array();
    for (const auto& [identifier, value] : record.elements.entries)
        appendDescribedField(fields, identifier, iuid::describe(*record.format, identifier), value);
    return fields;
}

Json warningsOf(const IUIDRecord& record)
{
    Json warnings = Json::array();
    for (const Finding& finding : record.warnings) {
        Json warning = Json::object();
        warning.add("warningCode", finding.code);
        warning.add("warningMessage", finding.message);
        warnings.append(std::move(warning));
    }
    return warnings;
}

Json errorOf(const IUIDRecord& record)
{
    const Finding finding = record.error.value_or(Finding{0, "Success"});
    Json error = Json::object();
    error.add("errorMessage", finding.message);
    error.add("errorCode", finding.code);
    return error;
}

} // namespace

ParserOutput IUID_getJSON(std::string_view data)
{
    const IUIDRecord record = iuid::IUID_parse(data);

    Json document = beginDocument("IUID");
    document.add("Status", record.error ? "Failed" : "Success");
    if (!record.error && !record.elements.entries.empty()) {
        document.add("Fields", fieldsOf(record));
        document.add("formattedResult", formatElements(record));
    }
    if (!record.warnings.empty())
        document.add("warnings", warningsOf(record));
    document.add("error", errorOf(record));
    if (!record.uii.empty())
        document.add("UII", record.uii);

    // The document keeps the whole code, while the result loses its fraction toward zero: -3.1
    // becomes -3.
    if (record.error)
        return {std::trunc(record.error->code), document.print()};
    return textOutput(document.print());
}

ParserOutput IUID_getFormattedText(std::string_view data)
{
    const IUIDRecord record = iuid::IUID_parse(data);
    if (record.error)
        return {record.error->code};
    return textOutput(formatElements(record));
}

} // namespace skaldo
