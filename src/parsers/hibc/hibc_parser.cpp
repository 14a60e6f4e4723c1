/*
 * Parses HIBC data into one Message, which the two public functions render as JSON or text.
 * parseHIBC ends the data at a carriage return, checks its characters, reads the primary part up
 * to the first '/' and leaves the rest to parseSecondaryFields. A letter after the '+' announces
 * primary data; a digit or '$' announces secondary data alone. Most values are views into the
 * caller's data, which must outlive the Message.
 */
#include "parsers/hibc/hibc_parser.h"

#include "parsers/documents.h"
#include "parsers/hibc/secondary.h"
#include "parsers/text/strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace skaldo {
namespace {

using hibc::HibcItem;

constexpr std::string_view kParserName = "HIBC";
constexpr std::size_t kLabelerCodeLength = 4;
// The '+' at index 0 and the labeler code at 1 to 4 put the product at index 5.
constexpr std::size_t kProductStart = 1 + kLabelerCodeLength;

// The numbers are the results that callers see, so they cannot be renumbered freely.
enum class Error { None = 0, NotHibc = -1, BadCharacter = -5 };

struct HibcField {
    std::string_view description;
    std::string_view value;
};

struct Message {
    Error error = Error::None;
    /** Empty for secondary data that stands alone. */
    std::vector<HibcField> primary;
    // Shown only in the formatted text, and only when there is primary data.
    std::string_view checkCharacter;
    std::vector<HibcItem> items;
};

bool isHibcCharacter(char c)
{
    return isDigit(c) || isUpper(c) || contains("-. $/+%", c);
}

/** `text` runs from the flag character to the unit of measure. */
std::vector<HibcField> readPrimaryFields(std::string_view text)
{
    // Needs more than kProductStart characters. "+A123XY1" gives '+', "A123", "XY" and "1"; with
    // six characters the product is empty.
    const std::size_t unit = text.size() - 1;
    return {
        {"HIBC Supplier Labeling Flag Character: ", text.substr(0, 1)},
        {"Labeler Identification Code (LIC): ", text.substr(1, kLabelerCodeLength)},
        {"Labelers Product ID or Catalog Number (PCN): ", text.substr(kProductStart, unit - kProductStart)},
        {"Unit of Measure ID: ", text.substr(unit)},
    };
}

Message parseHIBC(std::string_view data)
{
    data = data.substr(0, data.find('\r'));
    if (data.size() < 2 || data[0] != '+' || (!isLetterOrDigit(data[1]) && data[1] != '$'))
        return {Error::NotHibc};

    // The last character is the check character. It is left out of the character test, so any
    // value there is accepted.
    const std::string_view body = data.substr(0, data.size() - 1);
    if (!std::ranges::all_of(body, isHibcCharacter))
        return {Error::BadCharacter};

    Message message{.checkCharacter = untilNul(data.substr(body.size()))};
    std::string_view secondary;
    if (isLetter(data[1])) {
        // Without a '/' find returns npos, and the whole body is primary.
        const std::string_view primary = body.substr(0, body.find('/'));
        if (primary.size() <= kProductStart)
            return {Error::NotHibc};
        message.primary = readPrimaryFields(primary);
        // The extra 1 skips the '/'. Without one, the start lies past the end of the body, which
        // substr would answer with an exception.
        secondary = slice(body, primary.size() + 1);
    } else {
        // Secondary data that stands alone ends in a link character, which ties it to its primary data.
        secondary = slice(body.substr(0, body.size() - 1), 1);
        // "+$A12LC" arrives here as "$A12": C went as the check character, L as the link character
        // and '+' as the flag. "+1" leaves nothing and is refused.
        if (secondary.empty())
            return {Error::NotHibc};
    }

    // Malformed secondary data rejects the whole code, even if its primary part was read.
    auto items = hibc::parseSecondaryFields(secondary);
    if (!items)
        return {Error::NotHibc};
    message.items = std::move(*items);
    return message;
}

} // namespace

ParserOutput HIBC_getJSON(std::string_view data)
{
    const Message message = parseHIBC(data);
    // The result keeps the exact error, but the document gives NotHibc for a bad character too.
    if (message.error != Error::None) {
        return {
            static_cast<double>(message.error),
            failureDocument(kParserName, "An unsupported format code was found.", static_cast<int>(Error::NotHibc))};
    }

    Json fields = Json::array();
    const auto append = [&fields](std::string_view description, std::string_view value) {
        Json field = Json::object();
        field.add("Description", description);
        appendField(fields, std::move(field), value);
    };
    for (const HibcField& field : message.primary)
        append(field.description, field.value);
    // An item's lot comes before its quantity here, but after it in the formatted text.
    for (const HibcItem& item : message.items) {
        if (item.date)
            append("Date", *item.date);
        if (item.lot)
            append(item.lot->description, item.lot->value);
        if (item.quantity)
            append("Quantity", *item.quantity);
    }
    return successDocument(beginDocument(kParserName), std::move(fields));
}

ParserOutput HIBC_getFormattedText(std::string_view data)
{
    const Message message = parseHIBC(data);
    if (message.error != Error::None)
        return {static_cast<double>(message.error)};

    std::string text;
    const auto append = [&text](std::string_view description, std::string_view value) {
        text += fmt::format("{}{}\n", description, toUtf8(value));
    };
    for (const HibcField& field : message.primary)
        append(field.description, field.value);
    if (!message.primary.empty())
        append("Check Character calculated from the above character: ", message.checkCharacter);
    for (const HibcItem& item : message.items) {
        if (item.date)
            append("Date: ", *item.date);
        if (item.quantity)
            append("Quantity: ", *item.quantity);
        if (item.lot)
            append(item.lot->description, item.lot->value);
    }
    return textOutput(std::move(text));
}

} // namespace skaldo
