/*
 * Tests single values against the form that their kind of number must have. The checks keep no
 * state and return nothing; a caller learns of a failure from the record's error. Several go on
 * testing after a fault and rely on the record to keep the first one, so the order of the tests
 * decides which message comes out. The two agency checks read the first character at once and need
 * a value that is not empty.
 */
#include "parsers/iuid/value_checks.h"

#include <fmt/format.h>

#include <algorithm>

namespace skaldo::iuid {
namespace {

bool isNumeric(std::string_view value)
{
    // True for an empty value as well, so lengths have to be tested separately.
    return std::ranges::all_of(value, isDigit);
}

bool isAlphanumeric(std::string_view value)
{
    // The message reader lets '-' and '/' through, so this is what keeps them out of a VIN or a
    // CAGE code.
    return std::ranges::all_of(value, isLetterOrDigit);
}

bool isHexadecimal(std::string_view value)
{
    // Accepts capital letters alone; the reader admits no others in a known element.
    return value.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

bool beginsWithAgency(std::string_view value)
{
    return isDigit(value[0]) || contains("UDL", value[0]);
}

void checkAgencySecondLetter(IUIDRecord& record, std::string_view value, std::string_view lettersAfterL)
{
    // A digit or D stands by itself, while U must be followed by N, and L by one of the caller's
    // letters. A lone U or L fails the size test below, which also guards value[1].
    if (value[0] != 'U' && value[0] != 'L')
        return;
    const std::string_view allowed = value[0] == 'U' ? "N" : lettersAfterL;
    record.require(value.size() > 1 && contains(allowed, value[1]), kBadAgency,
                   "Invalid Issuing Agency Code (Second Character).");
}

/** The fault of five letters and digits as a CAGE code; empty when there is none. */
std::string_view cageFault(std::string_view code, Syntax syntax)
{
    const char first = code.front();
    const char last = code.back();
    const std::string_view middle = code.substr(1, code.size() - 2);
    // With text element identifiers, an I or O in the middle is reported rather than the first two ending rules.
    const bool middleComesFirst = syntax == Syntax::TextElement && (contains(middle, 'I') || contains(middle, 'O'));

    if (first == 'O')
        return "Incorrect First Character (Starts with \"O\")";
    // A123Z fails here, while A123E passes all the rules; B123E breaks the second rule and 1234S
    // the third.
    if (!middleComesFirst && first == 'A' && contains("ILOQRSTUVWXYZ", last))
        return "Ending Character Incorrect (1st Rule)";
    if (!middleComesFirst && first != 'A' && isUpper(first) && isUpper(last))
        return "Ending Character Incorrect (2nd Rule)";
    // Not held back by middleComesFirst: 1I23S reports this rule with either syntax, while BI23C
    // as a text element reports its I.
    if (isDigit(first) && contains("IOSWXY", last))
        return "Ending Character Incorrect (3rd Rule)";
    if (contains(middle, 'I'))
        return "One of the Middle 3 Characters is an 'I'";
    if (contains(middle, 'O'))
        return "One of the Middle 3 Characters is an 'O'";
    return {};
}

} // namespace

void checkEsn(IUIDRecord& record, std::string_view value)
{
    constexpr std::size_t kHexadecimalLength = 8;
    constexpr std::size_t kDecimalLength = 11;
    constexpr int kMaxManufacturer = 255;
    const auto checkManufacturer = [&](std::size_t digits, int base) {
        // The end index is inclusive, so 0 to 1 covers two digits. In the hexadecimal form 01 to
        // FF pass and 00 fails; in the decimal form 255 passes and 256 fails.
        const auto code = tqs_substringToInt(value, 0, digits - 1, base);
        record.require(code >= 1 && code <= kMaxManufacturer, kBadData, "Invalid IUID - Invalid Manufacturer Code.");
    };

    if (value.size() == kHexadecimalLength) {
        checkManufacturer(2, 16);
        record.require(isHexadecimal(value), kBadData, "Invalid IUID - Non-Hexadecimal.");
    } else if (value.size() == kDecimalLength) {
        checkManufacturer(3, 10);
        record.require(isNumeric(value), kBadData, "Invalid IUID - Non-Numeric Characters.");
    } else {
        // Nine or ten characters pass both tests and get the wrong length message; 12 are too long
        // and 7 too short.
        record.require(value.size() < kDecimalLength, kBadData, "Invalid IUID - ESN Too Long.");
        record.require(value.size() > kHexadecimalLength, kBadData, "Invalid IUID - ESN Too Short.");
        record.fail(kBadData, "Invalid IUID - ESN Wrong Length.");
    }
}

void checkVin(IUIDRecord& record, std::string_view value)
{
    constexpr std::size_t kLength = 17;
    record.require(value.size() <= kLength, kBadData, "Invalid IUID - VIN Too Long.");
    record.require(value.size() >= kLength, kBadData, "Invalid IUID - VIN Too Short.");
    record.require(isAlphanumeric(value), kBadData, "Invalid IUID - VIN Contains Non-Alphanumeric Characters.");
}

void checkUiiAgency(IUIDRecord& record, std::string_view value)
{
    // A lone D or digit fails here too, since something must follow the agency. The message is
    // formatted even when the test passes, so value[0] has to exist.
    record.require(beginsWithAgency(value) && value.size() > 1, kBadAgency,
                   fmt::format("Invalid Issuing Agency Code (First Character): Found {}.", value[0]));
    checkAgencySecondLetter(record, value, "HDB");
}

void checkEnterpriseAgency(IUIDRecord& record, std::string_view value)
{
    record.require(beginsWithAgency(value), kBadAgency,
                   fmt::format("Invalid Issuing Agency Code (First Character) {}.", value[0]));
    // LB is accepted at the start of a whole UII by checkUiiAgency, but not here.
    checkAgencySecondLetter(record, value, "HD");
}

void checkCage(IUIDRecord& record, std::string_view value)
{
    const auto fail = [&](std::string_view fault) {
        record.fail(kBadCage, fmt::format("Invalid CAGE ({}) - {}.", value, fault));
    };
    // The length is tested first because cageFault takes the first and last characters, which an
    // empty value lacks. An 18S of fewer than five characters is reported here as too short.
    if (value.size() != kCageLength)
        fail(value.size() > kCageLength ? "Too Long" : "Too Short");
    else if (!isAlphanumeric(value))
        fail("Not 5 alphanumeric characters");
    else if (const std::string_view fault = cageFault(value, record.format->syntax); !fault.empty())
        fail(fault);
}

void checkCompanyPrefix(IUIDRecord& record, std::string_view value)
{
    constexpr std::size_t kMinLength = 7;
    constexpr std::size_t kMaxLength = 11;
    if (value.size() < kMinLength || value.size() > kMaxLength) {
        record.fail(kBadCompanyPrefix, fmt::format("Invalid GS1 US Company Prefix ({}) - Too {}: {} characters.", value,
                                                   value.size() > kMaxLength ? "Long" : "Short", value.size()));
    } else if (!isNumeric(value)) {
        const std::string quoted = record.format->syntax == Syntax::Data ? fmt::format(" ({})", value) : "";
        record.fail(kBadCompanyPrefix,
                    fmt::format("Invalid GS1 US Company Prefix{} - Non-Numeric Characters.", quoted));
    }
}

void checkDuns(IUIDRecord& record, std::string_view value)
{
    constexpr std::size_t kLength = 9;
    constexpr std::size_t kLengthWithSuffix = 13;
    record.require(value.size() >= kLength, kBadDuns, "Invalid DUNS - Too Short.");
    record.require(value.size() <= kLengthWithSuffix, kBadDuns, "Invalid DUNS - Too Long.");
    // Catches 10, 11 and 12 characters, which lie between the two limits above.
    record.require(value.size() == kLength || value.size() == kLengthWithSuffix, kBadDuns,
                   "Invalid DUNS - Wrong Length.");
    record.require(isNumeric(value), kBadDuns, "Invalid DUNS - Non-Numeric Characters.");
}

void checkDodaac(IUIDRecord& record, std::string_view value)
{
    constexpr std::size_t kLength = 6;
    const auto fail = [&](std::string_view fault) {
        record.fail(kBadDodaac, fmt::format("Invalid DoDAAC ({}) - {}.", value, fault));
    };
    // The order decides the message: 12-I45 is reported for its I, not for its hyphen.
    if (value.size() != kLength)
        fail(value.size() > kLength ? "Too Long" : "Too Short");
    else if (contains(value, 'I') || contains(value, 'O'))
        fail("Invalid Characters: Contains an I or O");
    else if (!isAlphanumeric(value))
        fail("Not 6 alphanumeric characters");
    else if (isDigit(value[0]) && !isDigit(value[1]))
        fail("Second Character Not Numeric");
}

void checkGtin(IUIDRecord& record, std::string_view value)
{
    constexpr std::size_t kLength = 14;
    if (value.size() != kLength) {
        record.fail(kBadPart, fmt::format("Invalid GTIN - Too {}: {} characters.",
                                          value.size() > kLength ? "Long" : "Short", value.size()));
    }
    // Runs after a wrong length too, but then the earlier error stands: 13 characters with a
    // letter among them are reported as too short.
    record.require(isNumeric(value), kBadPart, "Invalid GTIN - Non Numeric Character(s) Found.");
}

} // namespace skaldo::iuid
