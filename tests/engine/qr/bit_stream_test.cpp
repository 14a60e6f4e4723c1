/*
 * Feeds hand-written bit strings straight to the bit stream decoder, with no symbol or error
 * correction involved. A helper turns the digits into bits and returns the decoded bytes, or
 * nullopt for a refused stream. The last test also captures standard output to check the
 * diagnostics.
 */
#include "engine/qr/bit_stream.h"

#include <gmock/gmock.h>

namespace skaldo::qr {
namespace {

struct Case {
    const char* name;
    std::string_view bits;
    std::optional<std::string> text;
    int version = 1;
};

std::optional<std::string> decode(std::string_view digits, int version)
{
    BitArray bits;
    for (const char digit : digits) {
        if (digit != ' ')
            bits.append(digit == '1', 1);
    }
    const auto text = decodeBitStream(bits, {version});
    return text ? std::optional(text->bytes) : std::nullopt;
}

TEST(QRBitStream, DecodesWhatAnEncoderSeldomWrites)
{
    // In the FNC1 case, A%, B% and %C are packed as 45 times the first value plus the second: 488,
    // 533 and 1722. The lone % becomes the separator \035, while the %% that runs across two pairs
    // becomes one %.
    const Case cases[] = {
        {"percent signs after FNC1", "0101 0010 000000110 00111101000 01000010101 11010111010", "A\035B%C"},
        {"percent sign without FNC1", "0010 000000010 00111101000", "A%"},
        {"application number", "1001 00000111 0001 0000000001 0101", "075"},
        {"application letter", "1001 11000101 0001 0000000001 0101", "a5"},
        {"ECI of three bytes", "0111 11000001 00000000 00000000 0001 0000000001 0101", "5"},
        {"digits cut short", "0001 0000000110 0001111011 00", "123"},
        {"unknown M4 mode", "000 000001 0101 100 111111111", "5", kVersionM4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.bits, c.version), c.text) << c.name;
}

TEST(QRBitStream, FailsOnMalformedSegments)
{
    // In the cut-short byte and Kanji cases, the leftover bits would read as the digit 5 on their
    // own, so a decoder that skipped the broken segment would be caught.
    const Case cases[] = {
        {"three digits of 1000", "0001 0000000011 1111101000"},
        {"one digit of 10", "0001 0000000001 1010"},
        {"alphanumeric pair of 2025", "0010 000000010 11111101001"},
        {"alphanumeric 45", "0010 000000001 101101"},
        {"count cut short", "0001 00000"},
        {"Micro QR count cut short", "000 000", {}, kVersionM4},
        {"bytes cut short", "0100 00000101 0001 0000000001 0101"},
        {"Kanji cut short", "1000 00000010 0001 0000000001 0101"},
        {"ECI cut short", "0111 10000001 0000"},
        {"append header cut short", "0011 00000000 0000"},
        {"application indicator of no letter", "1001 01100100"},
        {"Hanzi", "1101 0001 00000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.bits, c.version), std::nullopt) << c.name;
}

TEST(QRBitStream, ReportsUnknownModesAndDesignators)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(decode("0110 0000", 1), std::nullopt);
    // 11100000 matches none of the designator prefixes 0, 10 and 110. It is reported, but the
    // digit after it is still read.
    EXPECT_EQ(decode("0111 11100000 0001 0000000001 0101", 1), "5");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "QR Decoder: Unknown data mode\nBad ECI bits starting with byte 224\n");
}

} // namespace
} // namespace skaldo::qr
