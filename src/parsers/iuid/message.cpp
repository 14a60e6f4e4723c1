/*
 * Splits a marking into its elements and hands the result to the rules that make a UII of it. The
 * reader consumes the text from the front, so the view of what is left is its position, and it
 * writes what it finds to the caller's record. The header comes first, since the format it names
 * decides which identifiers are recognised and how values are read. An error in the record ends
 * the reading, and the UII is then not built.
 */
#include "parsers/iuid/message.h"

#include "parsers/iuid/uii_rules.h"

#include <fmt/format.h>

namespace skaldo::iuid {
namespace {

constexpr std::string_view kStart = "[)>";
constexpr std::size_t kFormatCodeLength = 2;

/** How messages show a character: bytes from 0x80 on are negative. */
int codeOf(char c)
{
    return static_cast<signed char>(c);
}

bool isValueCharacter(char c)
{
    return isDigit(c) || isUpper(c) || c == '-' || c == '/';
}

class MessageReader {
public:
    MessageReader(std::string_view text, IUIDRecord& record) : rest_(text), record_(record) {}

    void read()
    {
        readHeader();
        while (!record_.error && !rest_.empty())
            readElement();
    }

private:
    std::string_view take(std::size_t count)
    {
        // substr clips the count to what is left, so at the end of the text this returns fewer
        // characters, or none, and does not throw.
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    void takeSeparator(char separator, double code, std::string_view expectedName, std::string_view missingName)
    {
        const std::string_view found = take(1);
        // A byte 0xFF is treated like the end of the text.
        if (found.empty() || found == "\xff") {
            record_.fail(code, fmt::format("Expected {} but IUID contains no more data.", expectedName));
        } else if (found[0] != separator) {
            record_.fail(code, fmt::format("Missing {}. Expected ASCII {}, found {}.", missingName, codeOf(separator),
                                           codeOf(found[0])));
        }
    }

    void readHeader()
    {
        if (const std::string_view start = take(kStart.size()); start != kStart) {
            record_.fail(
                kBadStart,
                fmt::format("Invalid ISO 15434 Start String. Instead the first 3 characters found are {}.", start));
        }
        // This runs after a bad start string too, but the record keeps that earlier error.
        takeSeparator(kRecordSeparator, kNoRecordSeparator, "First Record Separator", "First Record Separator");
        if (record_.error)
            return;

        const std::string_view code = take(kFormatCodeLength);
        record_.format = findFormat(code);
        if (!record_.format)
            record_.fail(kBadFormatCode, fmt::format("UID contains an incorrect format code:  Found format {}.", code));
        else if (record_.format->isObsolete)
            record_.warn(kWarnObsoleteFormat, fmt::format("UID contains obsolete format code \"{}\".", code));

        takeSeparator(kGroupSeparator, kNoGroupSeparator, "Group Separator", "First Group Separator (GS)");
        // The count is 1 from here and grows by one for a group separator that ends an element, so
        // two elements with one between them give 2. The UII rules take more than 1 as a sign of
        // additional data.
        ++record_.groupSeparatorCount;
    }

    /** Empty when the element's identifier is unknown. */
    std::string_view takeIdentifier()
    {
        for (const Identifier& identifier : record_.format->identifiers) {
            // The first match wins, so the table's order decides where one identifier begins with
            // another. The size must be greater, not equal, because readValue takes a character
            // without looking whether there is one.
            if (rest_.size() > identifier.id.size() && rest_.starts_with(identifier.id))
                return take(identifier.id.size());
        }
        return {};
    }

    /** What must follow the record separator that ends the last element. */
    void readTrailer()
    {
        if (rest_.empty()) {
            record_.fail(kNoEndOfTransmission, "No EOT found at the end of IUID. ASCII 4 was expected but not found.");
        } else if (rest_[0] != kEndOfTransmission) {
            record_.fail(kNoEndOfTransmission,
                         fmt::format("Did not find EOT after second record separator (RS). Expected ASCII 4, found {}.",
                                     codeOf(rest_[0])));
        } else if (rest_.size() > 1) {
            record_.warn(kWarnTrailingCharacters, "Characters were found after the EOT.");
        }
        rest_ = {};
    }

    /** Reads up to and including the separator that ends the element. An unknown element may hold any characters. */
    std::string readValue(bool isKnown)
    {
        std::string value;
        bool needsBlank = isKnown && record_.format->syntax == Syntax::TextElement;
        while (!record_.error) {
            // There is a character to take: read starts an element only when text is left,
            // takeIdentifier leaves at least one character, and the rest_.empty() branch below
            // ends the loop after the last one.
            const char c = take(1)[0];
            if (c == kGroupSeparator) {
                ++record_.groupSeparatorCount;
                break;
            }
            if (c == kRecordSeparator) {
                readTrailer();
                break;
            }

            // Tested before rest_.empty(), so that a text ending in 123 and EOT is reported for
            // its missing record separator, not for a missing EOT.
            if (c == kEndOfTransmission) {
                record_.fail(kNoRecordSeparator,
                             "Did not find second record separator (RS) before EOT. Expected ASCII 30, found 4.");
            } else if (rest_.empty()) {
                record_.fail(kNoEndOfTransmission,
                             fmt::format("EOT expected. Instead the following char code was found:  {}.", codeOf(c)));
            } else if (needsBlank) {
                // The blank is checked and dropped, so "SER 123" gives 123. An element that ends
                // right after its identifier needs none.
                record_.require(c == ' ', kNoBlank, "No Space After Text Element Identifier.");
                needsBlank = false;
            } else if (isKnown && !isValueCharacter(c)) {
                record_.fail(kBadData,
                             fmt::format("Invalid character in data string. Found '{0}' (ASCII {0}).", codeOf(c)));
            } else {
                value += c;
            }
        }
        return value;
    }

    void readElement()
    {
        const std::string_view identifier = takeIdentifier();
        const std::string value = readValue(!identifier.empty());
        if (record_.error)
            return;

        const std::string_view kind = record_.format->identifierName;
        if (identifier.empty()) {
            tqsh_setValueForKey(record_.elements, value, kUnknownIdentifier);
            record_.warn(kWarnUnknownIdentifier, fmt::format("An Unknown {} was Found.", kind));
        } else if (tqsh_getValue(record_.elements, identifier)) {
            // The test is for presence, not for a value, so an empty first occurrence counts too.
            record_.fail(kDuplicateIdentifier, fmt::format("A Duplicate {} ({}) was Found.", kind, identifier));
        } else {
            tqsh_setValueForKey(record_.elements, value, identifier);
        }
    }

    std::string_view rest_;
    IUIDRecord& record_;
};

} // namespace

IUIDRecord IUID_parse(std::string_view data)
{
    IUIDRecord record;
    MessageReader(trimBlanks(untilNul(data)), record).read();
    if (!record.error)
        buildUii(record);
    return record;
}

} // namespace skaldo::iuid
