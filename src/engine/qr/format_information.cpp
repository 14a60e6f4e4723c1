/*
 * Turns 15-bit format words into an error correction level and a data mask, plus the version for
 * Micro QR. There are just 32 valid words per kind of symbol, so they are tabulated, and a word
 * from the image is compared with all of them; the index of the nearest is its data. One entry
 * point takes the two copies of a word whose place is known, the other finds the corner and
 * reading direction that suit a Micro QR symbol.
 */
#include "engine/qr/format_information.h"

#include "engine/qr/bch.h"

#include <algorithm>

namespace skaldo::qr {
namespace {

using enum ErrorCorrectionLevel;

constexpr std::uint32_t kFormatMask = 0x5412;
constexpr std::uint32_t kMicroFormatMask = 0x4445;

/** The word for each value of the five data bits. */
using FormatWords = std::array<std::uint32_t, 32>;

constexpr FormatWords makeFormatWords(std::uint32_t mask)
{
    constexpr std::uint32_t kGenerator = 0x537;

    FormatWords words{};
    for (std::uint32_t data = 0; data < words.size(); ++data)
        words[data] = bchEncode(data, kGenerator) ^ mask;
    return words;
}

constexpr FormatWords FORMAT_INFO_DECODE_LOOKUP = makeFormatWords(kFormatMask);
constexpr FormatWords FORMAT_INFO_DECODE_LOOKUP_MICROQR = makeFormatWords(kMicroFormatMask);

// Indexed by the upper two of the five data bits. Data 13 is 0b01101, so index 1 gives L and the
// lower three bits give mask 5.
constexpr ErrorCorrectionLevel FOR_BITS[] = {M, L, H, Q};
// Indexed by the lower two data bits, as Micro QR has four masks; data 13 gives index 1, which is
// mask 4 in QR's numbering.
constexpr int FORMAT_INFO_CONVERT_MICRO_TO_STD[] = {1, 4, 6, 7};

struct MicroSymbol {
    int version;
    ErrorCorrectionLevel level;
};

// Indexed by the upper three data bits; data 13 gives index 3, which is M3 with level L.
constexpr MicroSymbol FOR_BITS_MICRO[] = {{kVersionM1, L}, {kVersionM2, L}, {kVersionM2, M}, {kVersionM3, L},
                                          {kVersionM3, M}, {kVersionM4, L}, {kVersionM4, M}, {kVersionM4, Q}};

struct Nearest {
    int data = 0;
    // Starts one above what can be corrected, so an unchanged value means that no valid word was
    // near enough.
    int wrongBits = kMaxWrongBits + 1;
};

/** The data bits of the valid word that is nearest to either of the two. */
Nearest findNearest(const FormatWords& valid, std::uint32_t word1, std::uint32_t word2)
{
    Nearest best;
    for (int data = 0; data < std::ssize(valid); ++data) {
        // The smaller distance counts, so one intact copy makes up for a ruined one.
        const int wrongBits = std::min(numBitsDiffering(word1, valid[data]), numBitsDiffering(word2, valid[data]));
        if (wrongBits < best.wrongBits)
            best = {data, wrongBits};
    }
    return best;
}

FormatInformation FormatInformation_init(int data, bool micro)
{
    if (!micro)
        return {FOR_BITS[data >> 3], data & 0b111};
    const MicroSymbol symbol = FOR_BITS_MICRO[data >> 2];
    return {symbol.level, FORMAT_INFO_CONVERT_MICRO_TO_STD[data & 0b11], Version{symbol.version}};
}

std::optional<FormatInformation> doDecodeFormatInformation(std::uint32_t word1, std::uint32_t word2, bool micro)
{
    const Nearest nearest =
        findNearest(micro ? FORMAT_INFO_DECODE_LOOKUP_MICROQR : FORMAT_INFO_DECODE_LOOKUP, word1, word2);
    if (nearest.wrongBits > kMaxWrongBits)
        return std::nullopt;
    return FormatInformation_init(nearest.data, micro);
}

std::uint32_t reversed(std::uint32_t word)
{
    // Bit 0 becomes bit 14, so 1 turns into 0x4000; bits above the fifteenth are dropped.
    std::uint32_t result = 0;
    for (int bit = 0; bit < kFormatBits; ++bit)
        result = result << 1 | ((word >> bit) & 1);
    return result;
}

} // namespace

std::optional<FormatInformation> FormatInformation_decodeFormatInformation(std::uint32_t word1, std::uint32_t word2,
                                                                           bool micro)
{
    if (const auto format = doDecodeFormatInformation(word1, word2, micro))
        return format;
    // A word written without its mask becomes a table entry once the mask is applied here.
    const std::uint32_t mask = micro ? kMicroFormatMask : kFormatMask;
    return doDecodeFormatInformation(word1 ^ mask, word2 ^ mask, micro);
}

std::optional<MicroFormatGuess> FormatInformation_getProvFormatInformation_MicroQR(const CornerFormatWords& words)
{
    std::optional<MicroFormatGuess> guess;
    int fewestWrongBits = kMaxWrongBits + 1;
    for (const bool mirrored : {false, true}) {
        for (int orientation = 0; orientation < std::ssize(words); ++orientation) {
            const std::uint32_t word = mirrored ? reversed(words[orientation]) : words[orientation];
            const Nearest nearest = findNearest(FORMAT_INFO_DECODE_LOOKUP_MICROQR, word, word);
            // A tie keeps the earlier reading: forwards before backwards, then the lower index.
            if (nearest.wrongBits < fewestWrongBits) {
                fewestWrongBits = nearest.wrongBits;
                guess = {FormatInformation_init(nearest.data, true), orientation, mirrored};
            }
        }
    }
    return guess;
}

} // namespace skaldo::qr
