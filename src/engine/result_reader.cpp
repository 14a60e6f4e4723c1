/*
 * Parses a buffer of result records back into results. One Cursor walks the whole buffer, and each
 * field's data gets a Cursor of its own, so a field cannot read into its neighbour. Reads are not
 * checked one by one: a Cursor that has run out stays that way and yields zeros, and the callers
 * test ranOut at the end of a field, a result and the buffer. A failure at any of these points
 * discards everything.
 */
#include "engine/result_records.h"

#include <skaldo/engine_results.h>

#include <algorithm>
#include <bit>

namespace skaldo {
namespace {

using Bytes = std::span<const std::uint8_t>;

/** Takes values from the front of a buffer. Past its end it gives zeros, and remembers that it ran out. */
class Cursor {
public:
    explicit Cursor(Bytes bytes) : rest_(bytes) {}

    bool ranOut() const { return ranOut_; }
    std::size_t remaining() const { return rest_.size(); }

    // A request that is too large consumes nothing, yet spoils all later ones: with 3 bytes left,
    // take(4) is empty, and so is a take(1) after it.
    Bytes take(std::size_t count)
    {
        ranOut_ = ranOut_ || count > rest_.size();
        if (ranOut_)
            return {};
        const Bytes taken = rest_.first(count);
        rest_ = rest_.subspan(count);
        return taken;
    }

    // The lowest byte comes first, so 34 12 in hexadecimal gives 0x1234. When the buffer has run
    // out the loop has no bytes and the value stays 0.
    template <typename Unsigned>
    Unsigned number()
    {
        std::uint32_t value = 0;
        int shift = 0;
        for (const std::uint32_t byte : take(sizeof(Unsigned))) {
            value |= byte << shift;
            shift += 8;
        }
        return static_cast<Unsigned>(value);
    }

    int integer() { return static_cast<int>(number<std::uint32_t>()); }
    // Any number other than 1 reads as false.
    bool flag() { return integer() == 1; }
    float real() { return std::bit_cast<float>(number<std::uint32_t>()); }

    std::string text()
    {
        const Bytes bytes = take(remaining());
        return {bytes.begin(), bytes.end()};
    }

private:
    Bytes rest_;
    bool ranOut_ = false;
};

TQLocation readLocation(Cursor& data)
{
    TQLocation location;
    // Initialisers in braces are evaluated left to right, so the two reads keep the order in which
    // the coordinates were written.
    for (TQLocation::Point& point : location.points)
        point = {data.real(), data.real()};
    return location;
}

std::vector<std::uint32_t> readWords(Cursor& data)
{
    // Division drops an incomplete last word: 10 bytes give two words, and the last two bytes are
    // left unread.
    std::vector<std::uint32_t> words(data.remaining() / sizeof(std::uint32_t));
    std::ranges::generate(words, [&] { return data.number<std::uint32_t>(); });
    return words;
}

// Data that is too short shows afterwards in data.ranOut, while surplus bytes are ignored. A type
// without a case changes nothing, so readers can pass over fields they don't know.
void readField(TQResultFieldType type, Cursor& data, TQResult& result)
{
    using enum TQResultFieldType;
    switch (type) {
    case Bytes: result.bytes = data.text(); break;
    case Text: result.text = data.text(); break;
    case ParserInput: result.encryptedResult = data.text(); break;
    case Type:
        result.type = data.integer();
        // The record holds just the number, so the name is looked up here.
        result.typeName = TQResults::getTypeName(result.type);
        break;
    case Subtype: result.subtype = data.integer(); break;
    case GS1: result.isGS1 = data.flag(); break;
    case Kanji: result.isKanji = data.flag(); break;
    case Location: result.locationPoints = readLocation(data); break;
    case ImageWidth: result.imageWidth = data.integer(); break;
    case ImageHeight: result.imageHeight = data.integer(); break;
    case ModulesCountX: result.modulesCountX = data.integer(); break;
    case ModulesCountY: result.modulesCountY = data.integer(); break;
    case ModuleSizeX: result.moduleSizeX = data.real(); break;
    case ModuleSizeY: result.moduleSizeY = data.real(); break;
    case Skew: result.skew = data.real(); break;
    case BarcodeWidth: result.barcodeWidth = data.real(); break;
    case BarcodeHeight: result.barcodeHeight = data.real(); break;
    case PdfRows: result.pdfRowsCount = data.integer(); break;
    case PdfColumns: result.pdfColumnsCount = data.integer(); break;
    case PdfTruncated: result.pdfIsTruncated = data.flag(); break;
    case PdfEcLevel: result.pdfECLevel = data.integer(); break;
    case PdfCodewords: result.pdfCodewords = readWords(data); break;
    default: break;
    }
}

std::optional<TQResult> readResult(Cursor& records)
{
    TQResult result;
    for (int fields = records.number<std::uint8_t>(); fields > 0; --fields) {
        const auto type = static_cast<TQResultFieldType>(records.number<std::uint8_t>());
        const auto nameLength = records.number<std::uint8_t>();
        // Fields are told apart by type alone, and the name is skipped.
        records.take(nameLength);
        Cursor data(records.take(records.number<std::uint16_t>()));
        readField(type, data, result);
        if (data.ranOut())
            return std::nullopt;
    }
    // Needed besides the check on data: a text field cut off by the end of the buffer gets empty
    // data, which text() accepts without running out.
    if (records.ranOut())
        return std::nullopt;
    return result;
}

} // namespace

std::optional<TQResults> TQResults::fromBuffer(std::span<const std::uint8_t> buffer)
{
    Cursor records(buffer);
    // A buffer shorter than the magic gives an empty span, which fails the comparison too.
    if (!std::ranges::equal(records.take(kResultRecordsMagic.size()), kResultRecordsMagic))
        return std::nullopt;

    TQResults all{.version = records.number<std::uint8_t>()};
    for (int remaining = records.number<std::uint8_t>(); remaining > 0; --remaining) {
        auto result = readResult(records);
        if (!result)
            return std::nullopt;
        all.results.push_back(std::move(*result));
    }
    // Catches a buffer that ends before the result count: the count then reads as 0 and the loop
    // never runs. Bytes after the last result are ignored.
    if (records.ranOut())
        return std::nullopt;
    return all;
}

} // namespace skaldo
