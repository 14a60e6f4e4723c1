/*
 * Turns an ISBT 128 message into a JSON document or into plain text. Both ways first parse the
 * data and stop on an error code, so that the interpreters get structures which passed the
 * parser's checks. The interpreters answer with lines: JSON uses the first as the type and the
 * rest as fields, while text joins them with line breaks.
 */
#include "parsers/isbt128/isbt_parser.h"

#include "parsers/documents.h"
#include "parsers/isbt128/interpretation.h"
#include "parsers/isbt128/message.h"

#include <fmt/format.h>

#include <span>
#include <utility>

namespace skaldo {
namespace {

using isbt128::ErrorCode;

constexpr std::string_view kParserName = "ISBT";

ParserOutput failure(ErrorCode code)
{
    return {static_cast<double>(code),
            failureDocument(kParserName, "Wrong field structure was found.", static_cast<int>(code))};
}

/** A line like "*(FIN) A9999" is a field of its own name. Any other is a note. */
void appendLine(Json& fields, std::string_view line)
{
    const std::size_t open = line.find('(');
    const std::size_t close = line.find(')');
    // A missing "(" makes `open` npos, the largest value, so `open < close` fails and the line
    // becomes a note. For "*(FIN) A9999" the ID is "FIN" and " A9999" is passed on as the value.
    const bool isNamed = contains(line, '*') && close != std::string_view::npos && open < close;

    Json field = Json::object();
    field.add("ID", isNamed ? line.substr(open + 1, close - open - 1) : "NOTE");
    appendField(fields, std::move(field), isNamed ? line.substr(close + 1) : line);
}

} // namespace

ParserOutput ISBT_getJSON(std::string_view data)
{
    const isbt128::Message message = isbt128::IsbtParse(data);
    if (message.errorCode != ErrorCode::None)
        return failure(message.errorCode);

    const TQStringArray lines = isbt128::interpretString(message.structures, isbt128::IsbtInit(), OutputMode::Json);
    // A compound message with nothing after it.
    if (lines.empty())
        return failure(ErrorCode::TooFewStructures);

    Json document = beginDocument(kParserName);
    document.add("Type: ", lines.front());
    Json fields = Json::array();
    // Skipping one line is valid because empty `lines` have returned above.
    for (const std::string& line : std::span(lines).subspan(1))
        appendLine(fields, line);
    return successDocument(std::move(document), std::move(fields));
}

ParserOutput ISBT_getFormattedText(std::string_view data)
{
    const isbt128::Message message = isbt128::IsbtParse(data);
    if (message.errorCode != ErrorCode::None)
        return {static_cast<double>(message.errorCode)};

    const TQStringArray lines = isbt128::interpretString(message.structures, isbt128::IsbtInit(), OutputMode::Text);
    return textOutput(fmt::to_string(fmt::join(lines, "\n")));
}

} // namespace skaldo
