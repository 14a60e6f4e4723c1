/*
 * Splits a carrier message into the fields of kFields, in that order, and renders them as a JSON
 * document or as plain lines. Both public functions check the header first, because readMessage
 * relies on it, and then share the same reading step. A flaw in the message does not stop the
 * output: it travels as a warning beside the values, and makeOutput turns its code into the
 * result.
 */
#include "parsers/scm/scm_parser.h"

#include "parsers/documents.h"
#include "parsers/text/strings.h"

#include <fmt/format.h>

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace skaldo {
namespace {

constexpr std::string_view kHeader = "[)>\03601\03596";
constexpr std::string_view kTerminator = "\036\004";
// Both bounds count the whole message, header and terminator included.
constexpr std::size_t kMinLength = 60;
constexpr std::size_t kMaxLength = 144;

struct Field {
    std::string_view name;
    std::size_t maxLength;
};

constexpr Field kFields[] = {
    {"Ship-To Postal Code", 9},
    {"Ship-To Country Code", 3},
    {"Class of Service", 3},
    {"Tracking Number", 10},
    {"SCAC", 4},
    {"Shipper Number", 6},
    {"Julian Day of Pickup", 3},
    {"Shipment ID Number", 30},
    {"Package In Shipment", 9},
    {"Weight in pounds", 5},
    {"Address Validation", 1},
    {"Ship-To Address", 35},
    {"Ship-To City", 35},
    {"Ship-To State", 2},
};
// The state is the last field and the only one that a record separator ends instead of a group
// separator. readMessage recognises it by its address, so it must stay last in the table.
constexpr const Field& kState = kFields[std::size(kFields) - 1];

struct Warning {
    int code;
    std::string_view message;
};

constexpr Warning kBadLength{1, "SCM data message length is out of bounds."};
constexpr Warning kFieldTooLong{2, "Data field length is out of bounds. The data might be compressed."};
constexpr Warning kNotTerminated{3, "The data message is not terminated properly."};

constexpr std::string_view kErrorDocument =
    "{\n\t\"Error\":\t{\"Error Message\":\t\"Invalid UPS/SCM header format. Non-parsable. Use data as is.\",\n"
    "\t\t\t\"Error Code\":\t-1}\n}";

// The index of a value is the index of its field in kFields. There may be fewer values than
// fields, but no gaps.
struct Message {
    /** Those of the first fields of kFields. */
    std::vector<std::string> values;
    std::optional<Warning> warning;
};

/** The capitals among the bytes that end a message cut in its last field. */
std::string salvageState(std::string_view rest)
{
    // Other bytes are skipped, not taken as an end: "N", 0x1E, "Y" gives "NY".
    std::string state;
    for (const char c : rest) {
        if (isUpper(c) && state.size() < kState.maxLength)
            state += c;
    }
    return state;
}

/** `data` begins with the header. */
Message readMessage(std::string_view data)
{
    if (data.size() < kMinLength || data.size() > kMaxLength)
        return {.warning = kBadLength};

    Message message;
    if (!data.ends_with(kTerminator))
        message.warning = kNotTerminated;

    // `rest` never becomes empty, so size() - 1 below cannot wrap: the length check leaves far
    // more than the header, and a separator is only sought before the last byte.
    std::string_view rest = data.substr(kHeader.size());
    for (const Field& field : kFields) {
        // The last byte is where EOT belongs: it neither is part of a field nor ends one.
        const std::string_view scanned = rest.substr(0, rest.size() - 1);
        const std::size_t terminator = rest.find(kTerminator);
        const std::size_t separator = scanned.find(&field == &kState ? kRecordSeparator : kGroupSeparator);
        // A mark that is not found is npos, the largest value, so the minimum is the mark that
        // comes first, or npos when both are absent.
        const std::size_t end = std::min(separator, terminator);
        const std::string_view value = scanned.substr(0, end);

        // This test precedes the one for a missing end, so an overlong tail without any end mark
        // gives code 2, which replaces a code 3 set above.
        if (value.size() > field.maxLength) {
            message.warning = kFieldTooLong;
            break;
        }
        // Only a message without its terminator gets here, so the warning is already set. The cut
        // field is dropped unless it is the state.
        if (end == std::string_view::npos) {
            if (&field == &kState)
                message.values.push_back(salvageState(rest));
            break;
        }
        // The length was checked on the raw bytes; cutting at a NUL and converting to UTF-8 come
        // afterwards and may change it.
        message.values.push_back(toUtf8(untilNul(value)));
        // The terminator may come before the last field. A message that ends after its fifth field
        // gives five values, and that alone raises no warning.
        if (end == terminator)
            break;
        rest.remove_prefix(end + 1);
    }
    return message;
}

ParserOutput makeOutput(const Message& message, std::string text)
{
    if (message.warning)
        return {static_cast<double>(message.warning->code), std::move(text)};
    return textOutput(std::move(text));
}

} // namespace

// The document's layout is not the one that Json::print gives, so it is put together here.
ParserOutput SCM_getJSON(std::string_view data)
{
    if (!data.starts_with(kHeader))
        return {kNotParsed, std::string(kErrorDocument)};
    const Message message = readMessage(data);

    // The doubled braces are fmt's escape for single ones. The object stays open here; the warning
    // or status part closes it.
    std::string text = fmt::format("{{\n\t\"Parser\":\t\"SCM\",\n\t\"Version\":\t\"{}\",\n"
                                   "\t\"Symbology\":\t\"Maxicode\",\n\t\"Standard\":\t\"ANSI MH10.8M-1993\",\n"
                                   "\t\"Format\":\t\"Structured Carrier Message\"",
                                   kScmVersion);
    // The first value also opens the array, so a message without values has no "Fields" member,
    // and the bracket after the loop depends on the same condition. Values pass through
    // Json::string for quoting and escaping.
    for (std::size_t i = 0; i < message.values.size(); ++i) {
        text += i == 0 ? ",\n\t\"Fields\":\t[" : ",\n\t\t\t";
        text += fmt::format("{{\"ID\":\t\"{}\",\n\t\t\t\"Value\":\t{}}}", kFields[i].name,
                            Json::string(message.values[i]).print());
    }
    if (!message.values.empty())
        text += ']';

    if (message.warning) {
        text += fmt::format(",\n\t\"Warning\":\t{{\"Warning Message\":\t\"{}\",\n\t\t\t\"Warning Code\":\t{}}}\n}}",
                            message.warning->message, message.warning->code);
    } else {
        text += ",\n\t\"Status\":\t\"Success\"\n}";
    }
    return makeOutput(message, std::move(text));
}

ParserOutput SCM_getFormattedText(std::string_view data)
{
    if (!data.starts_with(kHeader))
        return {kNotParsed, std::string()};
    // The text itself does not mention a warning; here it shows only in the result.
    const Message message = readMessage(data);

    std::string text = "Format: Structured Carrier Message\n";
    for (std::size_t i = 0; i < message.values.size(); ++i)
        text += fmt::format("{}: {}\n", kFields[i].name, message.values[i]);
    return makeOutput(message, std::move(text));
}

} // namespace skaldo
