/*
 * Checks the step from a grid of modules to text. AZTEC_decode gets one small symbol with chosen
 * modules damaged, or a format that does not suit it, and decodeText gets bits written by hand or
 * drawn at random.
 */
#include "engine/aztec/grid_decoder.h"

#include "engine/aztec/text.h"
#include "support/engine/render.h"

#include <gtest/gtest.h>

#include <random>

namespace skaldo::aztec {
namespace {

// Twelve letters of five bits fill ten of the seventeen words, none of which needs stuffing.
constexpr Format kFormat{.compact = true, .layers = 1, .dataWords = 10};
const std::string kData = "JJJJJJJJJJJJ";

BitMatrix smallSymbol()
{
    return test::encodeModules(BARCODE_AZTEC, kData, {.option2 = 1});
}

/** The first four words run down the left side, three rows each, after a row that is not used. */
int firstRowOf(int word)
{
    // A word is two modules wide, so three rows hold its six bits. Word 1 starts at row 4 and word
    // 3 at row 10.
    return 1 + 3 * word;
}

TEST(AztecGrid, CorrectsErrorsWhileTwoCheckWordsAreLeft)
{
    BitMatrix grid = smallSymbol();
    for (int errors = 1; errors <= 3; ++errors) {
        // The damage adds up, one word per round. Each wrong word costs two of the seven check
        // words: two errors leave three, but three would leave only one, and the symbol is
        // refused.
        grid.flip(0, firstRowOf(errors));
        EXPECT_EQ(AZTEC_decode(grid, kFormat), errors <= 2 ? std::optional(kData) : std::nullopt) << errors;
    }
}

TEST(AztecGrid, TakesWordsOfOneColourAsErasures)
{
    BitMatrix grid = smallSymbol();
    // Makes word 0 all dark and words 1 and 2 all light, which stuffing rules out in a valid
    // symbol. Their places are therefore known, and each costs one check word instead of two.
    // Counted as errors, the three would be too many, as the test above shows.
    for (int y = firstRowOf(0); y < firstRowOf(3); ++y) {
        grid.set(0, y, y < firstRowOf(1));
        grid.set(1, y, y < firstRowOf(1));
    }
    EXPECT_EQ(AZTEC_decode(grid, kFormat), kData);
}

TEST(AztecGrid, RefusesABlankGridAndFormatsThatDoNotFit)
{
    EXPECT_EQ(AZTEC_decode(BitMatrix(15, 15), kFormat), std::nullopt);
    // In order: no check words left, no data words, more layers than the grid has, no layers, and
    // more than the 32 layers that exist.
    for (const Format format : {Format{true, 1, 17}, {true, 1, 0}, {true, 2, 10}, {true, 0, 1}, {false, 33, 10}})
        EXPECT_EQ(AZTEC_decode(smallSymbol(), format), std::nullopt);
}

// Spaces only set the codes apart for the reader and add no bits.
BitArray bitsOf(std::string_view digits)
{
    BitArray bits;
    for (const char digit : digits) {
        if (digit != ' ')
            bits.append(digit == '1' ? 1 : 0, 1);
    }
    return bits;
}

// Codes have five bits, but four among digits. In the first case 11100 latches to lower case, the
// next 11100 shifts to upper case for one code, and that code is a latch to digits. It is lost
// with the shift, so 00010 is read in lower case as a. In the second, B after the byte h shows
// that reading goes on in upper case and not among the digits.
TEST(AztecText, FollowsTheRulesThatEncodersSeldomUse)
{
    const struct {
        const char* what;
        std::string_view bits;
        std::optional<std::string> text;
    } cases[] = {
        {"a shifted latch does not last", "11100 11100 11110 00010", "a"},
        {"bytes after a shift to upper case end there", "11110 0011 1111 11111 00001 01101000 00011", "1hB"},
        {"a cut run of bytes ends the text", "11111 00011 01100001 0001100", "a"},
        {"a cut ECI ends the text", "00010 00000 00000 011 0011 00010", "A"},
        {"the reserved flag", "00010 00000 00000 111 00010", std::nullopt},
        {"no data", "11100 11111", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeText(bitsOf(c.bits)), c.text) << c.what;
}

TEST(AztecText, TakesAnyBits)
{
    // A fixed seed makes a failure repeatable. Text that is refused counts as empty here.
    std::mt19937 random(1);
    for (int length = 0; length < 2000; ++length) {
        BitArray bits;
        while (bits.size() < length)
            bits.append(random(), 1);
        // At most two characters for five bits.
        EXPECT_LE(5 * decodeText(bits).value_or("").size(), 2U * length);
    }
}

} // namespace
} // namespace skaldo::aztec
