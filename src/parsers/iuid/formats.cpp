/*
 * Describes the identifiers that mark the fields of IUID data. A caller first looks up the format
 * by its code and then asks for the description of an identifier within that format, because each
 * syntax has its own table. The tables are constants, so the returned pointers and views stay
 * valid.
 */
#include "parsers/iuid/formats.h"

#include "parsers/text/lookup.h"

namespace skaldo::iuid {
namespace {

constexpr std::string_view kCage = "Commercial and Government Entity/NATO Commercial and Government Entity";
constexpr std::string_view kDuns = "Dun & Bradstreet Data Universal Numbering System number";
constexpr std::string_view kCompanyPrefix = "GS1 Company Prefix";
constexpr std::string_view kSerialInPart =
    "Serial Number within Original Part Number (or Serial Number within Lot/Batch Number)";
constexpr std::string_view kSerialInEnterprise = "Serial Number within Enterprise Identifier";
constexpr std::string_view kPart = "Original Part Number";
constexpr std::string_view kLot = "Lot/Batch Number";
constexpr std::string_view kCompleteUii = "Complete UII";
constexpr std::string_view kCageAndSerial = "CAGE + Serial Number within CAGE (does not contain the IAC)";
constexpr std::string_view kEsn =
    "Electronic Serial Number/Mobile Equipment Identifier/Cellular Mobile Telephone Identifier";

// A row with an identifier alone keeps the default description of `Identifier`.
constexpr Identifier kApplicationIdentifiers[] = {
    {"21"},
    {"01"},
    {"95"},
    {"10"},
    {"240"},
    {"8002", kEsn},
    {"8003", "Global Returnable Asset Identifier"},
    {"8004", "Global Individual Asset Identifier"},
};

constexpr Identifier kDataIdentifiers[] = {
    {"S", kSerialInPart},
    {"1P", kPart},
    {"17V", kCage},
    {"12V", kDuns},
    {"3V", kCompanyPrefix},
    {"7L", "DoDAAC"},
    {"18V", "Other Agencies"},
    {"1T", kLot},
    {"30P"},
    {"18S", kCageAndSerial},
    {"25S", kCompleteUii},
    {"I", "IUID Equivalents VIN"},
    {"22S", kEsn},
};

// Different identifiers may share one description, such as CAG, MFR and SPL, so a description does
// not lead back to a single identifier.
constexpr Identifier kTextElementIdentifiers[] = {
    {"SER", kSerialInEnterprise},
    {"UCN", kSerialInEnterprise},
    {"SEQ", kSerialInPart},
    {"CAG", kCage},
    {"MFR", kCage},
    {"SPL", kCage},
    {"DUN", kDuns},
    {"EUC", kCompanyPrefix},
    {"PNO", kPart},
    {"LOT"},
    {"LTN", kLot},
    {"BII", kLot},
    {"UID", kCompleteUii},
    {"USN", kCageAndSerial},
    {"UST", kCageAndSerial},
    {"PNR"},
};

// 12 and DD use the same identifiers and differ in their code and the last flag, so a change to
// the text element table affects both.
constexpr Format kFormats[] = {
    {"05", Syntax::Application, "Application Identifier", kApplicationIdentifiers},
    {"06", Syntax::Data, "Data Identifier", kDataIdentifiers},
    {"12", Syntax::TextElement, "Text Element Identifier", kTextElementIdentifiers},
    {"DD", Syntax::TextElement, "Text Element Identifier", kTextElementIdentifiers, true},
};

} // namespace

// Gives null for a code that is not in the table, so check the result before passing it to
// `describe`.
const Format* findFormat(std::string_view code)
{
    return findRow(kFormats, &Format::code, code);
}

std::string_view describe(const Format& format, std::string_view identifier)
{
    const Identifier* row = findRow(format.identifiers, &Identifier::id, identifier);
    // An unknown identifier gets the same default text as a known one without a description, so
    // the result cannot tell the two apart.
    return row ? row->description : Identifier().description;
}

} // namespace skaldo::iuid
