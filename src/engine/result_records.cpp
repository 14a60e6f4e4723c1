/*
 * Serialises code results into one byte string that TQResults::fromBuffer can parse. The encode
 * overloads turn each value into little-endian bytes, Record frames them as fields and keeps the
 * field count, and recordOf decides which fields a result gets. The header and the result count go
 * in front of the finished records.
 */
#include "engine/result_records.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <iterator>

namespace skaldo {
namespace {

using Field = TQResultFieldType;

constexpr char kVersion = 1;
// The most that the two-byte data length can state.
constexpr std::size_t kMaxFieldLength = 0xFFFF;

// The cast to char keeps the lowest eight bits of each shifted value, so 0x1234 in two bytes
// becomes 34 12.
std::string littleEndian(std::uint32_t value, std::size_t byteCount = sizeof(std::uint32_t))
{
    std::string bytes;
    for (std::size_t i = 0; i < byteCount; ++i)
        bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

// Also takes a bool, which promotes to int rather than converting to float, so a flag fills four
// bytes holding 0 or 1.
std::string encode(int value)
{
    return littleEndian(static_cast<std::uint32_t>(value));
}

std::string encode(float value)
{
    return littleEndian(std::bit_cast<std::uint32_t>(value));
}

// Corner by corner, x before y, as readLocation expects.
std::string encode(const Quad& quad)
{
    std::string bytes;
    for (const TQPointF corner : quad)
        bytes += encode(corner.x) + encode(corner.y);
    return bytes;
}

std::string encode(std::span<const std::uint32_t> words)
{
    std::string bytes;
    for (const std::uint32_t word : words)
        bytes += littleEndian(word);
    return bytes;
}

// Drops tabs, other control characters and every byte outside ASCII, so both bytes of a UTF-8 "é"
// vanish. The Bytes field carries the text unfiltered.
std::string printableText(std::string_view bytes)
{
    std::string text;
    std::ranges::copy_if(bytes, std::back_inserter(text),
                         [](char c) { return (c >= ' ' && c <= '~') || c == '\r' || c == '\n'; });
    return text;
}

// The bytes come last because they may contain a bar themselves; only the first three bars
// separate. Type 5 with GS1 set starts with "TQP002|05|1|".
std::string parserInput(const TQCodeResult& result)
{
    return fmt::format("TQP002|{:02X}|{:d}|", static_cast<int>(result.type), result.gs1) + result.bytes;
}

/** One result: its field count, then its fields. */
class Record {
public:
    // The name must fit its one-byte length. A field called "Type" with a four-byte number takes 1
    // + 1 + 4 + 2 + 4 = 12 bytes.
    void add(Field type, std::string_view name, std::string_view data)
    {
        // Longer data is cut before its length is written, so that the two agree and the next
        // field starts where the reader looks for it.
        data = data.substr(0, kMaxFieldLength);
        ++bytes_.front();
        bytes_ += static_cast<char>(type);
        bytes_ += static_cast<char>(name.size());
        bytes_ += name;
        bytes_ += littleEndian(static_cast<std::uint32_t>(data.size()), sizeof(std::uint16_t));
        bytes_ += data;
    }

    const std::string& bytes() const { return bytes_; }

private:
    // Starts as a single zero byte, the field count, which add raises in place. One byte is
    // enough, as recordOf adds at most 22 fields.
    std::string bytes_{'\0'};
};

Record recordOf(const TQCodeResult& result, const RecordOptions& options)
{
    Record record;
    record.add(Field::Bytes, "Bytes", result.bytes);
    record.add(Field::ParserInput, "Parser Input", parserInput(result));
    record.add(Field::Text, "Text", printableText(result.bytes));
    record.add(Field::Type, "Type", encode(result.type));
    record.add(Field::Subtype, "Subtype", encode(result.subtype));
    record.add(Field::GS1, "GS1 compliance", encode(result.gs1));
    record.add(Field::Kanji, "Kanji encoding", encode(result.kanji));
    record.add(Field::ImageWidth, "Image Width", encode(options.imageWidth));
    record.add(Field::ImageHeight, "Image Height", encode(options.imageHeight));
    record.add(Field::ModulesCountX, "Modules Count X", encode(result.modulesX));
    record.add(Field::ModulesCountY, "Modules Count Y", encode(result.modulesY));
    record.add(Field::ModuleSizeX, "Module Size X", encode(result.moduleSizeX));
    record.add(Field::ModuleSizeY, "Module Size Y", encode(result.moduleSizeY));
    record.add(Field::Skew, "Skew", encode(result.skew));

    // The sizes are measured on the location, so without one all three fields are left out.
    if (result.location) {
        record.add(Field::Location, "Location", encode(*result.location));
        record.add(Field::BarcodeWidth, "Barcode Width", encode(meanWidth(*result.location)));
        record.add(Field::BarcodeHeight, "Barcode Height", encode(meanHeight(*result.location)));
    }
    if (result.pdf && options.withPdfDetails) {
        record.add(Field::PdfRows, "PDF417 Rows Count", encode(result.pdf->rows));
        record.add(Field::PdfColumns, "PDF417 Columns Count", encode(result.pdf->columns));
        record.add(Field::PdfEcLevel, "PDF417 EC Level", encode(result.pdf->ecLevel));
        record.add(Field::PdfTruncated, "PDF417 is Truncated", encode(result.pdf->truncated));
        record.add(Field::PdfCodewords, "PDF417 Codewords", encode(result.pdf->codewords));
    }
    return record;
}

} // namespace

std::string writeResultRecords(std::span<const TQCodeResult> results, const RecordOptions& options)
{
    std::string buffer(kResultRecordsMagic);
    buffer += kVersion;
    // The count is one byte, so the limit of 255 is the caller's to keep: 256 would be stored as
    // 0.
    buffer += static_cast<char>(results.size());
    for (const TQCodeResult& result : results)
        buffer += recordOf(result, options).bytes();
    return buffer;
}

} // namespace skaldo
