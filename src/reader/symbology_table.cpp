/*
 * Translates a Symbology into the key used in reader commands, the engine's type number and the
 * GS1 identifier, and turns the names found in XML results back into a Symbology. Two constant
 * tables hold all the data, and the functions search them from the top without changing any state.
 * A value that is not found is an ordinary outcome with its own return value, not an error.
 */
#include "reader/symbology_table.h"

#include <algorithm>

namespace skaldo {
namespace {

// One row gathers what is known of a symbology. kTypeNone marks one that has no engine type, and
// an empty gs1Identifier one that has no GS1 form listed.
struct SymbologyRow {
    Symbology symbology;
    std::string_view commandKey;
    TQResultType engineType;
    std::string_view gs1Identifier = {};
};

// Keep one row for each symbology, since the search stops at the first match and a second row
// would never be seen. Engine types may repeat: Code39 and Code39ToCode32 share kTypeCode39, so
// this table cannot be searched backwards by type.
constexpr SymbologyRow kSymbologies[] = {
    {Symbology::DataMatrix, "SYMBOL.DATAMATRIX", kTypeDataMatrix, "]d2"},
    {Symbology::QR, "SYMBOL.QR", kTypeQR, "]Q3"},
    {Symbology::Code128, "SYMBOL.C128", kTypeCode128, "]C1"},
    {Symbology::UpcEan, "SYMBOL.UPC-EAN", kTypeUpcE},
    {Symbology::Code11, "SYMBOL.C11", kTypeCode11},
    {Symbology::Code39, "SYMBOL.C39", kTypeCode39},
    {Symbology::Code93, "SYMBOL.C93", kTypeCode93},
    {Symbology::Interleaved2of5, "SYMBOL.I2O5", kTypeCode25Interleaved},
    {Symbology::Codabar, "SYMBOL.CODABAR", kTypeCodabar},
    {Symbology::EanUccComposite, "SYMBOL.EAN-UCC", kTypeNone},
    {Symbology::Pharmacode, "SYMBOL.PHARMACODE", kTypeNone},
    {Symbology::MaxiCode, "SYMBOL.MAXICODE", kTypeMaxiCode},
    {Symbology::PDF417, "SYMBOL.PDF417", kTypePDF417},
    {Symbology::MicroPDF417, "SYMBOL.MICROPDF417", kTypeMicroPDF417},
    {Symbology::DataBar, "SYMBOL.DATABAR", kTypeDataBar14, "]e0"},
    {Symbology::Planet, "SYMBOL.PLANET", kTypePlanet},
    {Symbology::Postnet, "SYMBOL.POSTNET", kTypePostnet},
    {Symbology::JapanPost, "SYMBOL.4STATE-JAP", kTypeNone},
    {Symbology::AustraliaPost, "SYMBOL.4STATE-AUS", kTypeAustraliaPost},
    {Symbology::Upu, "SYMBOL.4STATE-UPU", kTypeNone},
    {Symbology::IntelligentMail, "SYMBOL.4STATE-IMB", kTypeIntelligentMail},
    {Symbology::Vericode, "SYMBOL.VERICODE", kTypeNone},
    {Symbology::Rpc, "SYMBOL.RPC", kTypeNone},
    {Symbology::Msi, "SYMBOL.MSI", kTypeMSI},
    {Symbology::Aztec, "SYMBOL.AZTECCODE", kTypeAztec},
    {Symbology::DotCode, "SYMBOL.DOTCODE", kTypeDotCode, "]J1"},
    {Symbology::Code25, "SYMBOL.C25", kTypeCode25Standard},
    {Symbology::Code39ToCode32, "SYMBOL.C39-CONVERT-TO-C32", kTypeCode39},
    {Symbology::Ocr, "SYMBOL.OCR", kTypeNone},
    {Symbology::RoyalMail, "SYMBOL.4STATE-RMC", kTypeRoyalMail},
    {Symbology::Telepen, "SYMBOL.TELEPEN", kTypeTelepen},
};

// Separate from the rows above because several names may lead to one symbology, as "QR" and
// "Direct Mark QR" do.
struct XmlName {
    std::string_view name;
    Symbology symbology;
};

// Names must match exactly, including case and spaces: "Databar" is found, "DataBar" is not. Some
// symbologies, such as Vericode and Rpc, have no name here and so are never returned by
// symbologyFromXmlString().
constexpr XmlName kXmlNames[] = {
    {"Data Matrix", Symbology::DataMatrix},
    {"QR", Symbology::QR},
    {"Direct Mark QR", Symbology::QR},
    {"Code 128", Symbology::Code128},
    {"UPC/EAN", Symbology::UpcEan},
    {"Code 11", Symbology::Code11},
    {"Code 39", Symbology::Code39},
    {"Code 93", Symbology::Code93},
    {"Interleaved 2 of 5", Symbology::Interleaved2of5},
    {"Codabar", Symbology::Codabar},
    {"Pharmacode", Symbology::Pharmacode},
    {"MaxiCode", Symbology::MaxiCode},
    {"PDF417", Symbology::PDF417},
    {"Micro PDF417", Symbology::MicroPDF417},
    {"Databar", Symbology::DataBar},
    {"PLANET", Symbology::Planet},
    {"POSTNET", Symbology::Postnet},
    {"Japan Post", Symbology::JapanPost},
    {"Australia Post", Symbology::AustraliaPost},
    {"UPU", Symbology::Upu},
    {"MSI", Symbology::Msi},
    {"AztecCode", Symbology::Aztec},
    {"DotCode", Symbology::DotCode},
    {"Code 25", Symbology::Code25},
    {"OCR", Symbology::Ocr},
    {"Telepen", Symbology::Telepen},
    // The camera reader's names for two postal codes.
    {"USPS OneCode", Symbology::IntelligentMail},
    {"British Post", Symbology::RoyalMail},
};

// Gives null for a symbology without a row, such as Unknown, so callers must test the pointer. A
// pointer that is not null refers to the constant table and stays valid for the whole run.
const SymbologyRow* findRow(Symbology symbology)
{
    const auto* row = std::ranges::find(kSymbologies, symbology, &SymbologyRow::symbology);
    return row == std::end(kSymbologies) ? nullptr : row;
}

} // namespace

// QR gives "SYMBOL.QR". The view refers to a string literal, so it may be kept without copying.
std::optional<std::string_view> skccStringOfSymbology(Symbology symbology)
{
    const auto* row = findRow(symbology);
    // The key is wrapped in std::optional because a bare string_view and std::nullopt have no
    // common type for the conditional operator.
    return row ? std::optional(row->commandKey) : std::nullopt;
}

Symbology symbologyFromXmlString(std::string_view name)
{
    const auto* row = std::ranges::find(kXmlNames, name, &XmlName::name);
    return row == std::end(kXmlNames) ? Symbology::Unknown : row->symbology;
}

// kTypeNone has two causes that a caller cannot tell apart: no row at all, or a row without an
// engine type, as for Pharmacode.
TQResultType typeFromSymbology(Symbology symbology)
{
    const auto* row = findRow(symbology);
    return row ? row->engineType : kTypeNone;
}

bool isGS1Symbology(Symbology symbology, std::string_view symbologyID)
{
    const auto* row = findRow(symbology);
    // DataMatrix with "]d2" is true and with "]d1" false. The empty check matters for rows such as
    // Code39: their gs1Identifier is empty too, so an empty symbologyID would otherwise compare
    // equal and be taken for GS1.
    return row && !symbologyID.empty() && row->gs1Identifier == symbologyID;
}

} // namespace skaldo
