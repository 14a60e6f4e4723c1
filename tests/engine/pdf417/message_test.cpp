/*
 * Feeds codeword lists to the PDF417 message decoder and compares the bytes it returns. Tables of
 * named cases go through one helper that frames the data as a symbol would, while the last two
 * tests pass lists with wrong lengths and random words directly.
 */
#include "engine/pdf417/message.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace skaldo::pdf417 {
namespace {

struct Case {
    const char* name;
    std::vector<int> data;
    std::string bytes;
};

// Two values below 30 share one codeword: text(0, 1) is 1 and text(29, 29) is 899, just below the
// codewords that switch modes.
constexpr int text(int first, int second)
{
    return 30 * first + second;
}

void expectDecoded(const std::vector<Case>& cases)
{
    for (const auto& [name, data, bytes] : cases) {
        // The length counts itself, so two data words are stated as 3.
        std::vector<int> codewords{static_cast<int>(data.size()) + 1};
        codewords.insert(codewords.end(), data.begin(), data.end());
        codewords.push_back(text(25, 25)); // beyond the stated length
        EXPECT_EQ(PDF_decode(codewords), bytes) << name;
    }
}

TEST(Pdf417Message, DecodesTheCompactionModesUpToTheLastCodeword)
{
    // Five codewords hold six bytes, here "alcool". A word left over is a byte of its own after
    // 901 but is dropped after 924. Numbers carry a leading 1 that is removed, so 112 gives "12"
    // and zeros in front survive.
    expectDecoded({
        {"a single codeword", {text(0, 1)}, "AB"},
        {"shifts return to lower case", {text(27, 0), text(29, 14), text(27, 1), text(2, 29)}, "a:Bc"},
        {"punctuation is left for capitals", {text(28, 25), text(0, 28), text(29, 0)}, ";'A"},
        {"a latch returns to capitals", {text(27, 0), 900, text(0, 1)}, "aAB"},
        {"text after a shifted byte",
         {913, 233, text(0, 1)},
         "\xe9"
         "AB"},
        {"a byte after padding",
         {text(27, 0), text(1, 29), 913, 233, text(2, 3)},
         "ab\xe9"
         "cd"},
        {"a byte shift without its byte", {text(0, 1), 913}, "AB"},
        {"a group and a single byte", {901, 163, 238, 432, 766, 244, 33}, "alcool!"},
        {"five single bytes", {901, 1, 2, 3, 4, 5, 900}, "\1\2\3\4\5"},
        {"whole groups only", {924, 163, 238, 432, 766, 244, 33}, "alcool"},
        {"leading zeros", {902, 1, 624, 434, 632, 282, 200}, "000213298174000"},
        {"a latch ends a number", {902, 112, 902, 134}, "1234"},
    });
}

TEST(Pdf417Message, LeavesOutEciDesignatorsAndTheMacroBlock)
{
    expectDecoded({
        {"character set", {927, 26, text(7, 27), text(8, 29)}, "Hi"},
        {"general purpose and user", {926, 1, 2, text(0, 1), 925, 3, text(2, 3)}, "ABCD"},
        {"after padding", {text(0, 29), 927, 26, text(1, 2)}, "ABC"},
        {"among bytes", {901, 65, 927, 26, 66}, "AB"},
        {"cut short", {text(0, 1), 926, 1}, "AB"},
        {"macro", {text(0, 1), 928, 111, 100, 17, 53, 923, 1, 111, 104, 922}, "AB"},
    });
}

TEST(Pdf417Message, RefusesALengthThatTheCodewordsDoNotHave)
{
    // Three codewords are present: 1 leaves no data, and 4 is already one too many.
    for (const int length : {-1, 0, 1, 4, 928})
        EXPECT_EQ(PDF_decode(std::vector{length, 1, 1}), "") << length;
}

TEST(Pdf417Message, TakesAnyCodewords)
{
    std::minstd_rand random;
    for (int round = 0; round < 3000; ++round) {
        std::vector<int> codewords(1 + random() % 40);
        // A quarter of the words are drawn from 900 to 928, the others from 0 to 999, beyond the
        // valid range. Odd rounds subtract 50, which makes some negative.
        for (int& word : codewords)
            word = static_cast<int>(random() % 4 == 0 ? 900 + random() % 29 : random() % 1000) - (round % 2) * 50;
        // A true length gets the random words past the length check.
        codewords.front() = static_cast<int>(codewords.size());
        // Digits are packed most densely, 44 in 15 codewords, which is just under three bytes
        // each.
        EXPECT_LE(PDF_decode(codewords).size(), 3 * codewords.size());
    }
}

} // namespace
} // namespace skaldo::pdf417
