/*
 * Splits GS1 data into elements and renders them as JSON or text. parseGS1 repeatedly looks up the
 * identifier at the front of the remaining data and lets copyData take that element off, until
 * nothing is left or an identifier is unknown. Identifiers and values are views into the caller's
 * data, so they must be rendered before it goes away.
 */
#include "parsers/gs1/gs1_parser.h"

#include "parsers/documents.h"
#include "parsers/gs1/application_identifiers.h"
#include "parsers/text/strings.h"

#include <fmt/format.h>

#include <optional>
#include <utility>
#include <vector>

namespace skaldo {
namespace {

using gs1::ApplicationIdentifier;

constexpr std::string_view kParserName = "GS1";
constexpr std::size_t kSymbologyIdentifierLength = 3; // "]C1"
// Only picks the error for an identifier that was not found: one starting with 4 gives -2, one
// starting with 5 gives -1.
constexpr std::string_view kFirstDigitsInUse = "01234789";

struct Error {
    int code;
    std::string_view message;
};

constexpr Error kUnsupportedFormat{-1, "An unsupported format code was found."};
constexpr Error kUnknownIdentifier{-2, "Invalid GS1 code was found."};

struct GS1Element {
    std::string_view ai;
    std::string_view value;
    std::string_view description;
};

// When `error` is set, `elements` is empty: elements read before a failure are not reported.
struct Parsed {
    std::vector<GS1Element> elements;
    std::optional<Error> error;
};

/** Takes the element that `data` begins with off it. */
GS1Element copyData(std::string_view& data, const ApplicationIdentifier& row)
{
    const std::string_view ai = data.substr(0, row.aiLength);
    std::string_view value = slice(data, row.aiLength, row.maxDataLength);
    if (row.end == gs1::End::Separator)
        value = value.substr(0, value.find(kGroupSeparator));

    // Uses the sizes actually cut, so an element shorter than its row allows does not run past the
    // end. A separator that ended the value stays in `data` for parseGS1 to skip.
    data.remove_prefix(ai.size() + value.size());
    return {ai, value, row.description};
}

Parsed parseGS1(std::string_view data)
{
    // The output could only show a value up to its NUL, and that would be another value.
    if (contains(data, '\0'))
        return {.error = kUnsupportedFormat};

    Parsed parsed;
    while (!data.empty()) {
        // Leading, doubled and trailing separators add no element.
        if (data[0] == kGroupSeparator)
            data.remove_prefix(1);
        else if (data[0] == ']')
            data = slice(data, kSymbologyIdentifierLength);
        else if (const ApplicationIdentifier* row = gs1::findApplicationIdentifier(data))
            parsed.elements.push_back(copyData(data, *row));
        else
            return {.error = contains(kFirstDigitsInUse, data[0]) ? kUnknownIdentifier : kUnsupportedFormat};
    }
    return parsed;
}

} // namespace

ParserOutput GS1_getJSON(std::string_view data)
{
    const auto [elements, error] = parseGS1(data);
    if (error)
        return {static_cast<double>(error->code), failureDocument(kParserName, error->message, error->code)};

    Json fields = Json::array();
    for (const GS1Element& element : elements)
        appendDescribedField(fields, element.ai, element.description, element.value);
    return successDocument(beginDocument(kParserName), std::move(fields));
}

ParserOutput GS1_getFormattedText(std::string_view data)
{
    const auto [elements, error] = parseGS1(data);
    if (error)
        return {static_cast<double>(error->code)};

    std::string text;
    for (const GS1Element& element : elements)
        text += fmt::format("({}) {} ", toUtf8(element.ai), toUtf8(element.value));
    // The blank after each element counts in the result: identifier "10" with value "AB" gives
    // "(10) AB " and 8.
    return textOutput(std::move(text));
}

} // namespace skaldo
