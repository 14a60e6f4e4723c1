#include "reader/symbology_table.h"

#include <algorithm>

namespace skaldo {
namespace {

struct SymbologyRow {
    Symbology symbology;
    std::string_view commandKey;
    int engineType;
    std::string_view gs1Identifier = {};
};

constexpr SymbologyRow kSymbologies[] = {
    {Symbology::DataMatrix, "SYMBOL.DATAMATRIX", 1, "]d2"},
    {Symbology::QR, "SYMBOL.QR", 13, "]Q3"},
    {Symbology::Code128, "SYMBOL.C128", 11, "]C1"},
    {Symbology::UpcEan, "SYMBOL.UPC-EAN", 10},
    {Symbology::Code11, "SYMBOL.C11", 22},
    {Symbology::Code39, "SYMBOL.C39", 2},
    {Symbology::Code93, "SYMBOL.C93", 17},
    {Symbology::Interleaved2of5, "SYMBOL.I2O5", 15},
    {Symbology::Codabar, "SYMBOL.CODABAR", 18},
    {Symbology::EanUccComposite, "SYMBOL.EAN-UCC", 0},
    {Symbology::Pharmacode, "SYMBOL.PHARMACODE", 0},
    {Symbology::MaxiCode, "SYMBOL.MAXICODE", 29},
    {Symbology::PDF417, "SYMBOL.PDF417", 12},
    {Symbology::MicroPDF417, "SYMBOL.MICROPDF417", 34},
    {Symbology::DataBar, "SYMBOL.DATABAR", 3, "]e0"},
    {Symbology::Planet, "SYMBOL.PLANET", 31},
    {Symbology::Postnet, "SYMBOL.POSTNET", 30},
    {Symbology::JapanPost, "SYMBOL.4STATE-JAP", 0},
    {Symbology::AustraliaPost, "SYMBOL.4STATE-AUS", 36},
    {Symbology::Upu, "SYMBOL.4STATE-UPU", 0},
    {Symbology::IntelligentMail, "SYMBOL.4STATE-IMB", 32},
    {Symbology::Vericode, "SYMBOL.VERICODE", 0},
    {Symbology::Rpc, "SYMBOL.RPC", 0},
    {Symbology::Msi, "SYMBOL.MSI", 23},
    {Symbology::Aztec, "SYMBOL.AZTECCODE", 14},
    {Symbology::DotCode, "SYMBOL.DOTCODE", 19, "]J1"},
    {Symbology::Code25, "SYMBOL.C25", 16},
    {Symbology::Code39ToCode32, "SYMBOL.C39-CONVERT-TO-C32", 2},
    {Symbology::Ocr, "SYMBOL.OCR", 0},
    {Symbology::RoyalMail, "SYMBOL.4STATE-RMC", 33},
    {Symbology::Telepen, "SYMBOL.TELEPEN", 37},
};

struct XmlName {
    std::string_view name;
    Symbology symbology;
};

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

const SymbologyRow* findRow(Symbology symbology)
{
    const auto* row = std::ranges::find(kSymbologies, symbology, &SymbologyRow::symbology);
    return row == std::end(kSymbologies) ? nullptr : row;
}

} // namespace

std::optional<std::string_view> skccStringOfSymbology(Symbology symbology)
{
    const auto* row = findRow(symbology);
    return row ? std::optional(row->commandKey) : std::nullopt;
}

Symbology symbologyFromXmlString(std::string_view name)
{
    const auto* row = std::ranges::find(kXmlNames, name, &XmlName::name);
    return row == std::end(kXmlNames) ? Symbology::Unknown : row->symbology;
}

int typeFromSymbology(Symbology symbology)
{
    const auto* row = findRow(symbology);
    return row ? row->engineType : 0;
}

bool isGS1Symbology(Symbology symbology, std::string_view symbologyID)
{
    const auto* row = findRow(symbology);
    return row && !symbologyID.empty() && row->gs1Identifier == symbologyID;
}

} // namespace skaldo
