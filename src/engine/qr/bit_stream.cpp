/*
 * Turns the corrected data bits of a QR or Micro QR symbol into text. decodeBitStream reads a
 * mode, lets decodeSegment consume what belongs to it, and repeats until a terminator comes or a
 * segment fails, which discards the text gathered so far. One BitReader carries the position
 * through all the steps, so a step that consumes too much or too little makes the next mode come
 * from the wrong place. The DecodedText is shared too: an FNC1 segment sets gs1, which changes how
 * later alphanumeric segments are read.
 */
#include "engine/qr/bit_stream.h"

#include "engine/code_result.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <span>
#include <string_view>

namespace skaldo::qr {
namespace {

/** The values are QR's mode indicators. */
enum class Mode {
    Terminator = 0,
    Numeric = 1,
    Alphanumeric = 2,
    StructuredAppend = 3,
    Byte = 4,
    Fnc1FirstPosition = 5,
    Eci = 7,
    Kanji = 8,
    Fnc1SecondPosition = 9,
    Hanzi = 13,
};

constexpr int kModeBits = 4;
constexpr int kByteBits = 8;

constexpr std::string_view ALPHANUMERIC_CHARS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
constexpr std::string_view kDigits = ALPHANUMERIC_CHARS.substr(0, 10);

// A width of zero belongs to a mode that the size cannot name: M1 has no mode bits and so knows
// the first row alone, and M2 has one bit, for the first two.
struct CharacterMode {
    Mode mode;
    /** For versions 1 to 9, 10 to 26 and 27 to 40, then M1 to M4. */
    std::array<int, 7> countBits;
};

/** In the order of Micro QR's mode indicators. */
constexpr std::array<CharacterMode, 4> kCharacterModes = {{
    {Mode::Numeric, {10, 12, 14, 3, 4, 5, 6}},
    {Mode::Alphanumeric, {9, 11, 13, 0, 3, 4, 5}},
    {Mode::Byte, {8, 16, 16, 0, 0, 4, 5}},
    {Mode::Kanji, {8, 10, 12, 0, 0, 3, 4}},
}};

int countBitsOf(const CharacterMode& mode, Version version)
{
    // The search needs ascending numbers, so the Micro versions must be numbered above
    // kMaxVersion. Version 10 lies above 9 but not above 26, which gives index 1 and a 12-bit
    // count for numeric data.
    constexpr std::array kLastVersions = {9, 26, kMaxVersion, kVersionM1, kVersionM2, kVersionM3, kVersionM4};
    return mode.countBits[std::ranges::lower_bound(kLastVersions, version.number) - kLastVersions.begin()];
}

/** Appends a number as so many digits of an alphabet; false when it has more. */
bool appendDigits(std::string& text, int value, int count, std::string_view alphabet)
{
    const int base = static_cast<int>(alphabet.size());
    text.append(count, ' ');
    // Fills the spaces from the back, so leading zeros survive: 7 with a count of 3 becomes 007.
    // From 1000, three digits leave a 1 over, and the result is false.
    for (auto digit = text.rbegin(); count > 0; --count, value /= base)
        *digit++ = alphabet[value % base];
    return value == 0;
}

/** Reads characters packed into groups, of which groupBits has the width for one character, two, and so on. */
bool decodeGroups(BitReader& source, std::string& text, int count, std::string_view alphabet,
                  std::span<const int> groupBits)
{
    while (count > 0) {
        const int size = std::min(count, static_cast<int>(groupBits.size()));
        const auto value = source.read(groupBits[size - 1]);
        if (!value)
            break; // the data ends early, and what it held stands
        if (!appendDigits(text, *value, size, alphabet))
            return false;
        count -= size;
    }
    return true;
}

bool decodeNumericSegment(BitReader& source, std::string& text, int count)
{
    return decodeGroups(source, text, count, kDigits, std::array{4, 7, 10});
}

bool decodeAlphanumericSegment(BitReader& source, std::string& text, int count, bool fnc1)
{
    // Kept apart from the text, so that percent signs from earlier segments stay as they are.
    // After FNC1, A%%B%C becomes A%B, a separator and C.
    std::string segment;
    // A pair is first * 45 + second in 11 bits, so the values 2025 to 2047 stand for no pair and
    // fail.
    if (!decodeGroups(source, segment, count, ALPHANUMERIC_CHARS, std::array{6, 11}))
        return false;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        // After FNC1, a percent sign stands for the separator, and two stand for one.
        if (!fnc1 || segment[i] != '%')
            text += segment[i];
        else if (i + 1 < segment.size() && segment[i + 1] == '%')
            text += segment[++i];
        else
            text += kGroupSeparator;
    }
    return true;
}

bool decodeByteSegment(BitReader& source, std::string& text, int count)
{
    // Checked for the whole segment, so that the reads below have a value to dereference. Unlike
    // digits, bytes that are cut short fail the symbol.
    if (source.available() < count * kByteBits)
        return false;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>(*source.read(kByteBits));
    return true;
}

bool decodeKanjiSegment(BitReader& source, std::string& text, int count)
{
    constexpr int kCharacterBits = 13;
    constexpr int kRowLength = 0xC0;
    constexpr int kLowRangeSize = 0x1F00;
    constexpr int kLowRangeOffset = 0x8140;
    constexpr int kHighRangeOffset = 0xC140;

    if (source.available() < count * kCharacterBits)
        return false;
    for (int i = 0; i < count; ++i) {
        const int value = *source.read(kCharacterBits);
        // The 13 bits number the characters without the gap in Shift JIS. 5951 is row 0x1E, column
        // 0xBF, so 0x1EBF + 0x8140 = 0x9FFF; 5952 is 0x1F00, and the high offset carries it over
        // the gap to 0xE040.
        int code = (value / kRowLength) << kByteBits | value % kRowLength;
        code += code < kLowRangeSize ? kLowRangeOffset : kHighRangeOffset;
        text += static_cast<char>(code >> kByteBits);
        text += static_cast<char>(code);
    }
    return true;
}

bool decodeCharacters(BitReader& source, const CharacterMode& mode, Version version, DecodedText& text)
{
    const auto count = source.read(countBitsOf(mode, version));
    if (!count)
        return false;
    switch (mode.mode) {
    case Mode::Numeric: return decodeNumericSegment(source, text.bytes, *count);
    case Mode::Alphanumeric: return decodeAlphanumericSegment(source, text.bytes, *count, text.gs1);
    case Mode::Byte: return decodeByteSegment(source, text.bytes, *count);
    default: text.kanji = !version.isMicro(); return decodeKanjiSegment(source, text.bytes, *count);
    }
}

bool skipEciDesignator(BitReader& source)
{
    constexpr int kMaxFurtherBytes = 2;

    const auto first = source.read(kByteBits);
    if (!first)
        return false;
    // The leading ones of the first byte count the bytes that follow: 0x1A has none, 0x9A one and
    // 0xC1 two. With three or more, parsing goes on right after the first byte.
    const int furtherBytes = std::countl_one(static_cast<std::uint8_t>(*first));
    if (furtherBytes <= kMaxFurtherBytes)
        return source.skip(furtherBytes * kByteBits);
    std::printf("Bad ECI bits starting with byte %i\n", *first);
    return true;
}

/** A number below 100, or a letter's code plus 100. */
bool decodeApplicationIndicator(BitReader& source, std::string& text)
{
    constexpr int kLetterOffset = 100;

    const auto value = source.read(kByteBits);
    if (!value)
        return false;
    if (*value < kLetterOffset)
        return appendDigits(text, *value, 2, kDigits);
    const int letter = *value - kLetterOffset;
    text += static_cast<char>(letter);
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

bool decodeSegment(BitReader& source, Mode mode, Version version, DecodedText& text)
{
    constexpr int kAppendHeaderBits = 16;

    const auto* characters = std::ranges::find(kCharacterModes, mode, &CharacterMode::mode);
    if (characters != kCharacterModes.end())
        return decodeCharacters(source, *characters, version, text);

    switch (mode) {
    case Mode::StructuredAppend: return source.skip(kAppendHeaderBits);
    case Mode::Eci: return skipEciDesignator(source);
    case Mode::Fnc1FirstPosition: text.gs1 = true; return true;
    case Mode::Fnc1SecondPosition: text.gs1 = true; return decodeApplicationIndicator(source, text.bytes);
    case Mode::Hanzi: return false;
    default: std::puts("QR Decoder: Unknown data mode"); return false;
    }
}

/** The end of the data needs no terminator when there is no room for one. */
Mode readMode(BitReader& source)
{
    // A value without an enumerator, such as 6, is cast as well and ends in decodeSegment's
    // default case.
    return static_cast<Mode>(source.read(kModeBits).value_or(0));
}

Mode readMicroMode(BitReader& source, Version version)
{
    // M1 to M4 have 0 to 3 mode bits, which with the numeric count makes terminators of 3, 5, 7
    // and 9 bits.
    const int modeBits = version.number - kVersionM1;
    // A terminator looks like the header of a numeric segment without digits.
    const int terminatorBits = modeBits + countBitsOf(kCharacterModes[0], version);
    // At the very start the test is skipped, and zeros are read as a numeric segment without
    // digits, which adds nothing.
    if (source.position() > 0 && (source.available() < kModeBits || source.peek(terminatorBits).value_or(0) == 0))
        return Mode::Terminator;
    const auto indicator = source.read(modeBits);
    return indicator && *indicator < std::ssize(kCharacterModes) ? kCharacterModes[*indicator].mode : Mode::Terminator;
}

} // namespace

std::optional<DecodedText> decodeBitStream(const BitArray& bits, Version version)
{
    BitReader source(bits);
    DecodedText text;
    for (;;) {
        const Mode mode = version.isMicro() ? readMicroMode(source, version) : readMode(source);
        if (mode == Mode::Terminator)
            return text;
        if (!decodeSegment(source, mode, version, text))
            return std::nullopt;
    }
}

} // namespace skaldo::qr
