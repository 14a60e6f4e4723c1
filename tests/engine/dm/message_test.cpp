/*
 * Checks decodeDMCodewords on codeword sequences written by hand, with no picture involved. Tables
 * of cases pair each sequence with the bytes and the symbology identifier it must give, and one
 * shared helper runs them. A further table holds sequences that must give no message, and a last
 * test feeds in random codewords to bound the size of the output.
 */
#include "engine/dm/message.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace skaldo::dm {
namespace {

using namespace std::string_literals;
using Codewords = std::vector<std::uint8_t>;

struct Case {
    const char* name;
    Codewords codewords;
    // Holds NULs too, so expected values with a NUL inside need the s suffix; a plain literal
    // would end at it.
    std::string bytes;
    std::string identifier = "]d1";
};

void expectMessages(const std::vector<Case>& cases, EciEscapes escapes = EciEscapes::Omit)
{
    for (const Case& c : cases) {
        const auto message = decodeDMCodewords(c.codewords, escapes);
        // Ends the helper at the first refused case, since the lines below dereference the
        // message; the rest of that table then goes unchecked.
        ASSERT_TRUE(message) << c.name;
        EXPECT_EQ(message->bytes, c.bytes) << c.name;
        EXPECT_EQ(message->identifier(), c.identifier) << c.name;
    }
}

/** A latch, followed by values packed three to a pair. */
Codewords packed(std::uint8_t latch, const std::vector<int>& values)
{
    Codewords codewords{latch};
    // Takes three values a round, so their count must be a multiple of three, or the reads run
    // past the end.
    for (std::size_t i = 0; i < values.size(); i += 3) {
        // With values of 0 to 39 a pair lies between 1 and 64000. For 14, 2, 0 it is 22400 + 80 +
        // 0 + 1 = 22481, written as 87, 209.
        const int pair = 1600 * values[i] + 40 * values[i + 1] + values[i + 2] + 1;
        codewords.insert(codewords.end(), {static_cast<std::uint8_t>(pair / 256), static_cast<std::uint8_t>(pair)});
    }
    return codewords;
}

TEST(DataMatrixMessage, DecodesEveryEncodation)
{
    // Base 256 codewords are scrambled by their position, counted from 1: at position 2 the offset
    // is 149 * 2 % 255 + 1 = 44, so 45 means a length of 1 and 44 means 0, which runs to the end.
    expectMessages({
        {"digit pair and pad", {142, 129, 66}, "12"},
        {"ASCII with NUL", {66, 1, 67}, "A\0B"s},
        {"upper shift", {235, 66, 66}, "\xc1"s + "A"},
        {"reader programming and unassigned codewords", {234, 66, 242, 254, 255, 67}, "AB"},
        {"macro 05", {236, 66}, "[)>\x1e"s + "05\x1d" + "A\x1e\x04"},
        {"macro 06", {237, 66, 129}, "[)>\x1e"s + "06\x1d" + "A\x1e\x04"},
        {"C40 and unlatch", {230, 91, 11, 254, 98, 99}, "AIMab"},
        {"C40 with a last codeword in ASCII", {230, 91, 11, 98}, "AIMa"},
        {"C40 shifts, across pairs", packed(230, {0, 9, 1, 15, 2, 1, 1, 26, 3}), "\t:a_ "},
        {"C40 upper shift", packed(230, {1, 30, 14, 14, 1, 28}), "\xc1"s + "A"},
        {"Text", packed(239, {14, 2, 0, 2, 1, 2, 31, 2, 32}), "a`A\x7f"},
        {"X12", packed(238, {0, 1, 2, 3, 4, 39}), "\r*> 0Z"},
        {"EDIFACT with two last codewords in ASCII", {240, 16, 21, 1, 98, 99}, "DATAab"},
        {"EDIFACT unlatch as the first value", {240, 0x7C, 98, 99}, "ab"},
        {"EDIFACT unlatch as the second value", {240, 0xC5, 0xF0, 98}, "1a"},
        {"EDIFACT unlatch as the third value", {240, 0x04, 0x27, 0xC0, 98}, "ABa"},
        {"Base 256 with a length", {231, 45, 192, 66}, "\xff"s + "A"},
        {"Base 256 to the end", {231, 44, 192, 87}, "\xff\0"s},
        {"structured append", {233, 15, 1, 1, 66}, "A"},
    });
}

TEST(DataMatrixMessage, TakesTheMeaningOfFnc1FromItsPlace)
{
    expectMessages({
        {"first", {232, 140, 66, 67, 232, 151, 89}, "10AB\x1d"s + "21X", "]d2"},
        {"again after one character", {232, 66, 232, 67}, "A\x1d"s + "B", "]d2"},
        {"first and second", {232, 232, 66}, "\x1d"s + "A", "]d2"},
        {"second, after a letter", {66, 232, 67}, "AB", "]d3"},
        {"second, after two digits", {142, 232, 67}, "12B", "]d3"},
        {"fifth", {66, 67, 68, 69, 232}, "ABCD\xe8"},
        {"first after an append header", {233, 15, 1, 1, 232, 140}, "10", "]d2"},
        {"first after an ECI", {241, 27, 232, 140}, "10", "]d5"},
        {"second after an ECI", {241, 128, 1, 66, 232}, "A", "]d6"},
        {"first in C40", packed(230, {1, 27, 14, 1, 27, 15}), "A\x1d"s + "B", "]d2"},
        {"later in C40", packed(230, {14, 1, 27}), "A\xe8"},
    });
}

TEST(DataMatrixMessage, WritesEciEscapesOnlyOnRequest)
{
    expectMessages({{"omitted", {241, 27, 66}, "A", "]d4"}});
    // The ECI number grows with its codewords: 27 gives 27 - 1 = 26, and 186, 142 give (186 - 128)
    // * 254 + 141 + 127 = 15000.
    expectMessages(
        {
            {"one codeword", {241, 27, 66}, "\\000026A", "]d4"},
            {"two codewords", {241, 186, 142, 66}, "\\015000A", "]d4"},
            {"three codewords", {66, 241, 193, 36, 212}, "A\\090000", "]d4"},
            {"before FNC1", {241, 4, 232, 140}, "\\00000310", "]d5"},
        },
        EciEscapes::Write);
}

TEST(DataMatrixMessage, RefusesWhatNoEncoderMakes)
{
    // Many cases begin with a valid 66, so returning the text decoded before the fault would fail
    // too.
    const Case cases[] = {
        {"nothing", {}},
        {"only padding", {129, 175}},
        {"codeword 0", {236, 66, 0}},
        {"C40 pair of 0", {66, 230, 0, 0}},
        {"Text pair above 64000", {66, 239, 250, 1}},
        {"X12 pair of 0", {66, 238, 0, 0}},
        {"Base 256 past the data", {231, 47, 192, 87}},
        {"Base 256 with half a length", {66, 231, 187}},
        {"cut append header", {66, 233, 15}},
        {"cut ECI", {66, 241, 200, 1}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(decodeDMCodewords(c.codewords, EciEscapes::Write)) << c.name;
}

TEST(DataMatrixMessage, StaysInBoundsOnAnyCodewords)
{
    constexpr std::size_t kMostBytesPerCodeword = 9; // a macro's header and trailer

    std::minstd_rand random;
    for (int round = 0; round < 20000; ++round) {
        Codewords codewords(random() % 12);
        // About half the codewords are drawn from 230 to 241, as uniform bytes would seldom hit
        // the latches and control codewords there.
        for (std::uint8_t& codeword : codewords)
            codeword = static_cast<std::uint8_t>(random() % 2 ? random() : 230 + random() % 12);
        if (const auto message = decodeDMCodewords(codewords, EciEscapes::Write)) {
            ASSERT_LE(message->bytes.size(), kMostBytesPerCodeword * codewords.size());
        }
    }
}

} // namespace
} // namespace skaldo::dm
