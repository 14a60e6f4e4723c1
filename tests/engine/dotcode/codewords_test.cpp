/*
 * Sends data through encoder and reader and expects the same bytes back: encode renders a DotCode
 * symbol, and read copies its dots into a grid, extracts the codewords and decodes them.
 * Variations cover masks, extra header data and bounds that are too large. The block tests work
 * without a symbol: they damage words built by codeWord to pin down how much DC_errorCorrect
 * accepts.
 */
#include "engine/dotcode/codewords.h"

#include "engine/dotcode/message.h"
#include "engine/rs/galois_field.h"
#include "support/engine/render.h"

#include <gtest/gtest.h>

#include <random>

namespace skaldo::dotcode {
namespace {

using namespace std::string_literals;
using test::RenderOptions;

// Leaves room above and to the left, so that bounds widened by two rows start at row 8 and not at
// a negative one.
constexpr PointI kOrigin{10, 10};

BitMatrix encode(std::string_view data, const RenderOptions& options = {})
{
    return test::encodeModules(BARCODE_DOTCODE, data, options);
}

/** The bounds may take in empty cells before and after the symbol. */
std::optional<std::string> read(const BitMatrix& dots, PointI before = {}, PointI after = {})
{
    DotGrid grid;
    for (int y = 0; y < dots.height(); ++y) {
        for (int x = 0; x < dots.width(); ++x) {
            if (dots.get(x, y))
                grid.set(kOrigin + PointI{x, y}, {.strength = Strength::Strong});
        }
    }
    const PointI last = kOrigin + PointI{dots.width() - 1, dots.height() - 1};
    const auto codewords = DCgetCodewords(grid, {kOrigin - before, last + after});
    // Failed extraction and failed decoding both end as nullopt, so a caller can't tell which
    // stage refused.
    const auto message = codewords ? DC_decode(codewords->data) : std::nullopt;
    return message ? std::optional(message->bytes) : std::nullopt;
}

/** Runs of different kinds, so that the encoder changes its code set often. */
std::string mixedData(std::size_t length, std::mt19937& random)
{
    // Pairs of first byte and number of values: {9, 5} covers tab to carriage return. Digits are
    // listed twice and so get about two runs in seven.
    constexpr std::pair<int, int> kKinds[] = {{0, 32}, {9, 5}, {'0', 10}, {'0', 10}, {'A', 26}, {'a', 26}, {128, 128}};
    std::string data;
    while (data.size() < length) {
        const auto [first, count] = kKinds[random() % std::size(kKinds)];
        // A run isn't cut at the end, so the result may be up to seven bytes longer than asked.
        for (auto run = 1 + random() % 8; run > 0; --run)
            data += static_cast<char>(first + random() % count);
    }
    return data;
}

TEST(DotCodeCodewords, ReadsWhateverTheEncoderWrites)
{
    std::mt19937 random(1);
    for (std::size_t length = 1; length < 200; ++length) {
        const std::string data = mixedData(length, random);
        EXPECT_EQ(read(encode(data)), data);
    }
    for (const std::string& data : {"ABC\tDEF"s, "1726123110LOT"s, std::string(500, '7'), "[)>\03605\035A\036\004"s,
                                    "[)>\03606\035P1\036\004"s, "[)>\03612\035AB\036\004"s, "[)>\03607\035AB\004"s})
        EXPECT_EQ(read(encode(data)), data);
}

TEST(DotCodeCodewords, ReadsEveryMaskAlsoWithItsCornersLit)
{
    // The second byte of option3 holds the mask plus one: 1 << 8 asks for mask 0, and 5 to 8 ask
    // for masks 0 to 3 with the corners lit.
    for (int mask = 1; mask <= 8; ++mask) {
        for (const std::string data : {"abc", "a longer message"})
            EXPECT_EQ(read(encode(data, {.option3 = mask << 8})), data) << "mask " << mask - 1;
    }
}

TEST(DotCodeCodewords, RefusesAMaskThatDoesNotExist)
{
    const std::vector<int> values{1, 2, 3};
    EXPECT_TRUE(unmasked(3, values));
    EXPECT_FALSE(unmasked(4, values));
}

TEST(DotCodeCodewords, LeavesOutWhatIsNotData)
{
    // ECI 26 fits in one codeword while 899 takes three, so both forms have to be skipped.
    const std::function<void(zint_symbol&)> extras[] = {
        [](zint_symbol& symbol) { symbol.eci = 26; },
        [](zint_symbol& symbol) { symbol.eci = 899; },
        [](zint_symbol& symbol) { symbol.structapp = {.index = 2, .count = 12}; },
        [](zint_symbol& symbol) { symbol.output_options |= READER_INIT; },
    };
    for (const auto& extra : extras) {
        for (std::string data = "Part"; data.size() < 12; data += 'x')
            EXPECT_EQ(read(encode(data, {.configure = extra})), data);
    }
}

TEST(DotCodeCodewords, DoesNotTakeEmptyLinesForCorrectedData)
{
    // Lines of 18 cells hold whole codewords, so that empty ones at either end leave the others aligned.
    const std::string data = "The bounds are two rows too long";
    const BitMatrix dots = encode(data, {.option2 = 18});
    EXPECT_EQ(read(dots), data);
    // An even number of added rows keeps the checkerboard of dot positions in step; a single row
    // would swap dots and gaps.
    EXPECT_EQ(read(dots, {0, 2}, {}), std::nullopt);
    EXPECT_EQ(read(dots, {}, {0, 2}), std::nullopt);
}

/** The generator polynomial of that many check words, moved to the front of a block. */
std::vector<int> codeWord(int count, int checkCount)
{
    std::vector<int> words(count, 0);
    words[0] = 1;
    for (int root = 1; root <= checkCount; ++root) {
        // Runs downwards because words[i - 1] must still hold the coefficient from before this
        // root. With g = power(1), the words go from {1, -g} to {1, -(g + g²), g³}. The zeros
        // behind only multiply the polynomial by a power of x, so it stays a code word; count must
        // exceed checkCount.
        for (int i = root; i > 0; --i)
            words[i] = kGF113.subtract(words[i], kGF113.multiply(words[i - 1], kGF113.power(root)));
    }
    return words;
}

TEST(DotCodeBlocks, CorrectsUpToItsMargin)
{
    // An error costs two check words and an erasure one. With 18 words, two errors (4) or five
    // erasures (5) pass, but three errors (6) don't, although eight check words could correct
    // them.
    const struct {
        int count;
        int checkCount;
        int errors;
        int erasures;
        bool accepted;
    } cases[] = {
        {18, 8, 0, 0, true}, {18, 8, 2, 0, true}, {18, 8, 3, 0, false}, {18, 8, 0, 5, true},   {18, 8, 0, 6, false},
        {8, 4, 1, 0, false}, {8, 4, 0, 1, false}, {25, 10, 4, 0, true}, {25, 10, 4, 1, false},
    };
    for (const auto& [count, checkCount, errors, erasures, accepted] : cases) {
        SCOPED_TRACE(testing::Message() << count << " words, " << errors << " errors, " << erasures << " erasures");
        const std::vector<int> original = codeWord(count, checkCount);
        // Errors come first, then erasures, on separate words. Adding 1 in the field changes any
        // value, so each error is a real one.
        std::vector<int> words = original;
        for (int i = 0; i < errors + erasures; ++i)
            words[i] = i < errors ? kGF113.add(words[i], 1) : kUnreadable;

        const auto corrections = DC_errorCorrect(words);
        ASSERT_EQ(corrections.has_value(), accepted);
        if (accepted) {
            EXPECT_EQ(words, original);
            EXPECT_EQ(corrections->total, errors + erasures);
        }
    }

    // Unreadable words count as zeros, which are a code word.
    std::vector<int> blank(18, kUnreadable);
    // Eighteen erasures are far over the five allowed for this size, so the count has to refuse
    // what the arithmetic would accept.
    EXPECT_FALSE(DC_errorCorrect(blank));
}

} // namespace
} // namespace skaldo::dotcode
