/*
 * Maps result type numbers to the family that reads them and to their display names. Both lookups
 * go through the same table search, which also supplies the answer for a number that isn't listed,
 * so neither of them can fail.
 */
#include "engine/result_types.h"

#include <skaldo/engine_results.h>

#include <algorithm>
#include <string_view>

namespace skaldo {
namespace {

// Several types may share a family: EAN 13, EAN 8, UPC A and UPC E all belong to kCodeMaskEanUpc.
// A type should have one row, since the search stops at the first match.
struct ResultTypeRow {
    int type;
    TQCodeMask family;
    std::string_view name;
};

constexpr ResultTypeRow kResultTypes[] = {
    {kTypeNone, kCodeMaskNone, "None"},
    {kTypeDataMatrix, kCodeMaskDataMatrix, "Datamatrix"},
    {kTypeCode39, kCodeMaskCode39, "Code 39"},
    {kTypeDataBar14, kCodeMaskDataBar, "Databar 14"},
    {kTypeDataBarStacked, kCodeMaskDataBar, "Databar 14 Stacked"},
    {kTypeDataBarLimited, kCodeMaskDataBar, "Databar Limited"},
    {kTypeDataBarExpanded, kCodeMaskDataBar, "Databar Expanded"},
    {kTypeEan13, kCodeMaskEanUpc, "EAN 13"},
    {kTypeEan8, kCodeMaskEanUpc, "EAN 8"},
    {kTypeUpcA, kCodeMaskEanUpc, "UPC A"},
    {kTypeUpcE, kCodeMaskEanUpc, "UPC E"},
    {kTypeCode128, kCodeMaskCode128, "Code 128"},
    {kTypePDF417, kCodeMaskPDF417, "PDF417"},
    {kTypeQR, kCodeMaskQR, "QR"},
    {kTypeAztec, kCodeMaskAztec, "AZTEC"},
    {kTypeCode25Interleaved, kCodeMaskCode25, "Code 25 Interleaved"},
    {kTypeCode25Standard, kCodeMaskCode25, "Code 25 Standard"},
    {kTypeCode93, kCodeMaskCode93, "Code 93"},
    {kTypeCodabar, kCodeMaskCodabar, "Codabar"},
    {kTypeDotCode, kCodeMaskDotCode, "Dotcode"},
    {kTypeCode128GS1, kCodeMaskCode128, "Code 128 GS1"},
    {kTypeItf14, kCodeMaskCode25, "ITF 14"},
    {kTypeCode11, kCodeMaskCode11, "Code 11"},
    {kTypeMSI, kCodeMaskMSI, "MSI Plessey"},
    {kTypeCode25Iata, kCodeMaskCode25, "IATA Code 25"},
    {kTypeCode25Matrix, kCodeMaskCode25, "Code 2/5 Matrix"},
    {kTypeCode25Coop, kCodeMaskCode25, "Code 2/5 COOP"},
    {kTypeCode25Inverted, kCodeMaskCode25, "Code 2/5 Inverted"},
    {kTypeMicroQR, kCodeMaskQR, "Micro QR"},
    {kTypeMaxiCode, kCodeMaskMaxiCode, "Maxicode"},
    {kTypePostnet, kCodeMaskPostal, "Postnet"},
    {kTypePlanet, kCodeMaskPostal, "Planet"},
    {kTypeIntelligentMail, kCodeMaskPostal, "Intelligent mail"},
    {kTypeRoyalMail, kCodeMaskPostal, "Royal mail"},
    {kTypeMicroPDF417, kCodeMaskPDF417, "Micro PDF417"},
    {kTypeCode32, kCodeMaskCode39, "Code 32"},
    {kTypeAustraliaPost, kCodeMaskPostal, "Australian mail"},
    {kTypeTelepen, kCodeMaskTelepen, "Telepen"},
};

// Returns a copy because the row for an unlisted type is a temporary, to which a reference would
// dangle.
ResultTypeRow rowOf(int type)
{
    const auto* row = std::ranges::find(kResultTypes, type, &ResultTypeRow::type);
    return row != std::end(kResultTypes) ? *row : ResultTypeRow{type, kCodeMaskNone, "Unknown"};
}

} // namespace

// kTypeNone and an unlisted number both give kCodeMaskNone. Only the name tells them apart, "None"
// against "Unknown".
TQCodeMask TQR_getMaskFromType(int type)
{
    return rowOf(type).family;
}

// The view outlives the copied row, since it points at a string literal.
std::string_view TQResults::getTypeName(int type)
{
    return rowOf(type).name;
}

} // namespace skaldo
