#pragma once

#include "engine/code_result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Result records, with numbers in little-endian order:
//   "TQR", version (1 byte), number of results (1 byte), results
//   result: number of fields (1 byte), fields
//   field:  type (1 byte), name length (1 byte), name, data length (2 bytes), data

namespace skaldo {

constexpr std::string_view kResultRecordsMagic = "TQR";

enum class TQResultFieldType : std::uint8_t {
    Bytes = 1,
    Text = 2,
    Type = 3,
    Subtype = 4,
    Success = 5,
    GS1 = 6,
    Location = 7,
    ImageWidth = 8,
    ImageHeight = 9,
    ParserInput = 10,
    ModulesCountX = 11,
    ModulesCountY = 12,
    ModuleSizeX = 13,
    ModuleSizeY = 14,
    Skew = 15,
    Kanji = 16,
    BarcodeWidth = 17,
    BarcodeHeight = 18,
    PdfRows = 32,
    PdfColumns = 33,
    PdfTruncated = 34,
    PdfEcLevel = 35,
    PdfCodewords = 36,
};

struct RecordOptions {
    int imageWidth = 0;
    int imageHeight = 0;
    bool withPdfDetails = false;
};

/** Serialises at most 255 results. TQResults::fromBuffer reads them back. */
std::string writeResultRecords(std::span<const TQCodeResult> results, const RecordOptions& options);

} // namespace skaldo
