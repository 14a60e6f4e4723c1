/*
 * Unpacks SCZ blocks from memory or from a file. unpackBlock walks the segments: frameSegment
 * checks the frame and cuts one out, unpackSegment strips the framing and compares the checksum,
 * and Scz_Decompress_Seg undoes the passes one by one through undoPass. Failure travels up as an
 * empty optional, and nothing unpacked before it is returned.
 */
#include "parsers/text/scz.h"

#include "parsers/text/files.h"
#include "parsers/text/strings.h"

#include <array>
#include <climits>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace skaldo::inline parsing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

constexpr std::size_t kPreambleLength = 3; // 'e', 'b', passes
constexpr std::size_t kHeaderLength = 6;   // the preamble and the body's length
constexpr std::size_t kTrailerLength = 2;  // checksum, bracket
constexpr std::size_t kPhraseLength = 3;
constexpr char kStringEnd = '\x7f';

// Every pass can double the data, so a few hundred bytes could otherwise ask for all memory. A segment may
// unpack to as much as its length field could state without compression.
constexpr std::size_t kMaxSegmentLength = std::size_t{16} << 20;
constexpr std::size_t kMaxUnpackedLength = std::size_t{64} << 20;

enum class Segments { One, Many };

// Returns nullopt so that a caller can report and fail in one return statement.
std::nullopt_t reportShortBuffer()
{
    std::puts("Error: Unexpectedly short buffer.");
    return std::nullopt;
}

/** `data` begins with the header of the pass. */
std::optional<Bytes> undoPass(ByteSpan data)
{
    constexpr std::size_t kPhrasesStart = 2;
    if (data.size() < kPhrasesStart)
        return reportShortBuffer();
    const std::uint8_t escape = data[0];
    // With a count of 2 the triples fill bytes 2 to 7, so phrasesEnd is 8 and data[8] must be the
    // bracket.
    const std::size_t phrasesEnd = kPhrasesStart + kPhraseLength * data[1];
    if (data.size() <= phrasesEnd)
        return reportShortBuffer();
    if (data[phrasesEnd] != '[') {
        std::printf("Error3: Corrupted compressed file. (%d)\n", data[phrasesEnd]);
        return std::nullopt;
    }
    // Without triples the rest is copied as it stands, and the escape byte has no special meaning
    // in it.
    if (phrasesEnd == kPhrasesStart)
        return Bytes(data.begin() + kPhrasesStart + 1, data.end());

    // Indexed by code; an empty span marks a byte that stands for itself. If a code occurs twice,
    // the later triple wins. The spans point into `data`.
    std::array<ByteSpan, UCHAR_MAX + 1> phrases{};
    for (std::size_t at = kPhrasesStart; at < phrasesEnd; at += kPhraseLength)
        phrases[data[at]] = data.subspan(at + 1, kPhraseLength - 1);

    Bytes expanded;
    for (std::size_t at = phrasesEnd + 1; at < data.size(); ++at) {
        if (data[at] == escape) {
            if (++at == data.size())
                return reportShortBuffer();
            expanded.push_back(data[at]);
        } else if (const ByteSpan phrase = phrases[data[at]]; !phrase.empty()) {
            expanded.push_back(phrase.front());
            expanded.push_back(phrase.back());
        } else {
            expanded.push_back(data[at]);
        }
        // Tested at each step, so the output passes the limit by two bytes at most before the pass
        // is given up.
        if (expanded.size() > kMaxSegmentLength)
            return std::nullopt;
    }
    return expanded;
}

std::nullopt_t reportForeignBuffer()
{
    std::puts("Error1: This does not look like a compressed buffer.");
    return std::nullopt;
}

/** The segment that `block` begins with, from its 'e' to its closing bracket. */
std::optional<ByteSpan> frameSegment(ByteSpan block)
{
    if (block.empty() || block[0] != 'e')
        return reportForeignBuffer();
    // A block that is only 'e' passes this test and is reported as too short below.
    if (block.size() > 1 && block[1] != 'b') {
        std::printf("Error2: This does not look like a compressed buffer. (%d)\n", block[1]);
        return std::nullopt;
    }
    if (block.size() < kHeaderLength)
        return reportShortBuffer();

    // The bytes 00 01 02 give a body of 258 bytes, and with 6 bytes of header and 2 of trailer a
    // segment of 266.
    std::size_t bodyLength = 0;
    for (const std::uint8_t byte : block.subspan(kPreambleLength, kHeaderLength - kPreambleLength))
        bodyLength = (bodyLength << CHAR_BIT) | byte;
    const std::size_t length = kHeaderLength + bodyLength + kTrailerLength;
    if (block.size() < length)
        return reportShortBuffer();

    // The block may go on after the segment; unpackBlock uses the segment's size to find the next
    // one.
    const ByteSpan segment = block.first(length);
    if (segment.back() != ']' && segment.back() != '[') {
        std::printf("Error4: Reading compressed buffer. (%d)\n", segment.back());
        return std::nullopt;
    }
    return segment;
}

std::optional<Bytes> unpackSegment(ByteSpan segment)
{
    // Drops the trailer and then the length field, which leaves the form that Scz_Decompress_Seg
    // takes: 'e', 'b', passes, body.
    Bytes unframed(segment.begin(), segment.end() - kTrailerLength);
    unframed.erase(unframed.begin() + kPreambleLength, unframed.begin() + kHeaderLength);
    auto data = Scz_Decompress_Seg(unframed);
    if (!data)
        return std::nullopt;

    // The checksum is the sum of the unpacked bytes modulo 256: 200 + 100 = 300 is stored as 44.
    const auto computed = static_cast<std::uint8_t>(std::accumulate(data->begin(), data->end(), 0U));
    const std::uint8_t stored = segment.last(kTrailerLength).front();
    if (computed != stored)
        std::printf("Error: Checksum mismatch (%dvs%d)\n", computed, stored);
    return data;
}

std::optional<Bytes> unpackBlock(ByteSpan block, Segments segments)
{
    Bytes unpacked;
    // The limit is tested before each further segment, so the total can pass it by one segment at
    // most. A block whose last segment does so is still returned.
    while (unpacked.size() <= kMaxUnpackedLength) {
        const auto segment = frameSegment(block);
        const auto data = segment ? unpackSegment(*segment) : std::nullopt;
        if (!data)
            return std::nullopt;

        unpacked.insert(unpacked.end(), data->begin(), data->end());
        if (segment->back() == ']')
            return unpacked;
        // The closing '[' announces another segment, which a block in memory must not have.
        if (segments == Segments::One)
            return reportForeignBuffer();
        block = block.subspan(segment->size());
    }
    return std::nullopt;
}

} // namespace

std::optional<Bytes> Scz_Decompress_Seg(ByteSpan segment)
{
    if (segment.empty() || segment[0] != 'e') {
        std::puts("Error1a: This does not look like a compressed file.");
        return std::nullopt;
    }
    if (segment.size() < 2 || segment[1] != 'b') {
        std::puts("Error2a: This does not look like a compressed file.");
        return std::nullopt;
    }
    if (segment.size() < kPreambleLength)
        return reportShortBuffer();

    // Undoing a pass consumes its header and leaves the next pass's header at the front. With 0
    // passes the body is the result, and the first failed pass ends the loop.
    std::optional<Bytes> data = Bytes(segment.begin() + kPreambleLength, segment.end());
    for (int passes = segment[kPreambleLength - 1]; passes > 0 && data; --passes)
        data = undoPass(*data);
    return data;
}

std::optional<Bytes> Scz_Decompress_Buffer2Buffer(ByteSpan block)
{
    return unpackBlock(block, Segments::One);
}

std::optional<Bytes> Scz_Decompress_File2Buffer(const std::filesystem::path& input)
{
    const auto content = readWholeFile(input);
    if (!content)
        return std::nullopt;
    // The temporary lives until the call has returned, and the result owns its bytes, so no span
    // outlasts it.
    return unpackBlock(Bytes(content->begin(), content->end()), Segments::Many);
}

bool Scz_Decompress_File(const std::filesystem::path& input, const std::filesystem::path& output)
{
    const auto data = Scz_Decompress_File2Buffer(input);
    if (!data)
        return false;

    // Opened only after unpacking has succeeded, so unreadable input does not truncate an existing
    // output file.
    std::ofstream file(output, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
    // Closing flushes the buffer, so a write error that shows only then still counts in the test
    // below.
    file.close();
    return !file.fail();
}

std::vector<std::pair<std::string, std::string>> TQ_deserializeArray(ByteSpan block)
{
    const auto data = Scz_Decompress_Buffer2Buffer(block);
    if (!data)
        return {};

    const std::string text(data->begin(), data->end());
    // The pieces are views into `text`. The strings a, b, c, each with its end mark, split into a,
    // b, c and an empty rest, giving (a, b) and (c, empty). With an even number of strings the
    // rest has no partner and the loop leaves it out.
    auto strings = split(text, kStringEnd);
    strings.back() = {}; // What follows the last end mark is no string; it serves as the partner of an odd one.

    std::vector<std::pair<std::string, std::string>> table;
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2)
        table.emplace_back(strings[i], strings[i + 1]);
    return table;
}

} // namespace skaldo::inline parsing
