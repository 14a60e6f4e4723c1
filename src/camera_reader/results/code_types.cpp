/*
 * Maps the engine's symbology numbers to the group whose limit a code counts against, and to the
 * name that the host sees. Both are plain lookups without state, and the names are literals, so
 * the views stay valid.
 */
#include "camera_reader/results/code_types.h"

#include <skaldo/engine.h>

namespace skaldo {

SymbologyGroup getGroupForSymbology(int type)
{
    switch (type) {
    case kTypeDataMatrix: return SymbologyGroup::DataMatrix;
    case kTypeQR:
    case kTypeMicroQR:
    case kTypeMaxiCode:
    case kTypeAztec: return SymbologyGroup::QRMaxiAztec;
    case kTypeDotCode: return SymbologyGroup::DotCode;
    // Also takes in numbers that the switch does not know, so a new two-dimensional type counts as
    // linear until it gets a case of its own.
    default: return SymbologyGroup::LinearStackedPostal;
    }
}

std::string_view getSymbologyString(int type)
{
    switch (type) {
    case kTypeNone: return "None";
    case kTypeDataMatrix: return "Data Matrix";
    case kTypeCode39: return "Code 39";
    case kTypeDataBar14:
    case kTypeDataBarStacked:
    case kTypeDataBarLimited:
    case kTypeDataBarExpanded: return "Databar";
    case kTypeEan13:
    case kTypeEan8:
    case kTypeUpcA:
    case kTypeUpcE: return "UPC/EAN";
    case kTypeCode128:
    case kTypeCode128GS1: return "Code 128";
    case kTypePDF417: return "PDF417";
    case kTypeQR:
    case kTypeMicroQR: return "QR";
    case kTypeAztec: return "AztecCode";
    case kTypeCode25Interleaved: return "Interleaved 2 of 5";
    // Several types share a name here, as they do for Databar, UPC/EAN and QR, so the type cannot
    // be recovered from the name. Interleaved 2 of 5 is kept apart, but ITF-14 is not.
    case kTypeCode25Standard:
    case kTypeItf14:
    case kTypeCode25Iata:
    case kTypeCode25Matrix:
    case kTypeCode25Coop:
    case kTypeCode25Inverted: return "Code 25";
    case kTypeCode93: return "Code 93";
    case kTypeCodabar: return "Codabar";
    case kTypeDotCode: return "DotCode";
    case kTypeCode11: return "Code 11";
    case kTypeMSI: return "MSI";
    case kTypeMaxiCode: return "MaxiCode";
    case kTypePostnet: return "POSTNET";
    case kTypePlanet: return "PLANET";
    case kTypeIntelligentMail: return "USPS OneCode";
    case kTypeRoyalMail: return "British Post";
    case kTypeMicroPDF417: return "Micro PDF417";
    case kTypeTelepen: return "Telepen";
    default: return "Unknown";
    }
}

} // namespace skaldo
