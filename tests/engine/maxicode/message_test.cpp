/*
 * Checks the way from the codewords of a MaxiCode symbol to its text. encode() has zint make a
 * symbol and reads the codewords back from its modules, and textOf() decodes them, so a test can
 * compare the result with the data it put in. Damage is made by changing codewords in between.
 * MC_getMessage() is also given words directly, to cover sequences that an encoder does not
 * produce.
 */
#include "engine/maxicode/message.h"

#include "engine/maxicode/text.h"
#include "support/engine/render.h"

#include <gtest/gtest.h>

#include <random>

namespace skaldo::maxicode {
namespace {

using namespace std::string_literals;

Codewords encode(std::string_view data, int mode, const std::function<void(zint_symbol&)>& configure = {})
{
    return MC_readCodewords(test::encodeModules(BARCODE_MAXICODE, data, {.option1 = mode, .configure = configure}));
}

// Gives nullopt when decoding fails, which keeps a failure apart from an empty text.
std::optional<std::string> textOf(const Codewords& words)
{
    const auto message = MC_decode(words);
    return message ? std::optional(message->bytes) : std::nullopt;
}

TEST(MaxiCodeMessage, DecodesEveryByteShiftedAndLocked)
{
    for (int byte = 0; byte < 256; ++byte) {
        const auto c = static_cast<char>(byte);
        // Single bytes ask for a shift and runs of five for a lock, from capitals and from small
        // letters. Starting with a std::string makes + append the character, even the zero byte.
        const std::string data = "AB"s + c + "abc" + c + "def" + std::string(5, c) + "ghi" + std::string(5, c) + "Z";
        EXPECT_EQ(textOf(encode(data, 4 + byte % 2)), data) << byte;
    }
}

TEST(MaxiCodeMessage, DecodesShiftsAndDigitGroups)
{
    // Nine digits form a group whose leading zeros must survive. The 138 nines make 15 groups of
    // six words and three single digits, 93 words in all.
    for (const std::string& data : {"abcABdefABCghiAjk"s, "a000000042b123456789"s, std::string(138, '9')})
        EXPECT_EQ(textOf(encode(data, 4)), data);
}

TEST(MaxiCodeMessage, PutsTheCarrierFieldsInPlace)
{
    // \035 follows postcode, country and service. These fields go in front of the data, or behind
    // a header such as [)>\03601\03596; the fourth case lacks the header's end, so they stay in
    // front. An octal escape ends after three digits, so \035056 is the separator and then 056.
    const struct {
        int mode;
        std::string_view primary;
        std::string data;
        std::string text;
    } cases[] = {
        {2, "000001234056001", "BOX", "000001234\035056\035001\035BOX"},
        {3, "B1050 056999", "BOX", "B1050 \035056\035999\035BOX"},
        {2, "152382802840001", "[)>\03601\03596BOX", "[)>\03601\03596152382802\035840\035001\035BOX"},
        {2, "1234056001", "[)>\03601", "1234\035056\035001\035[)>\03601"},
        {2, "999999999840001", std::string(126, '7'), "999999999\035840\035001\035" + std::string(126, '7')},
    };
    for (const auto& c : cases) {
        // copy() adds no terminating zero, so the rest of symbol.primary must already be zero.
        const auto setPrimary = [&](zint_symbol& symbol) { c.primary.copy(symbol.primary, c.primary.size()); };
        EXPECT_EQ(textOf(encode(c.data, c.mode, setPrimary)), c.text);
    }
}

TEST(MaxiCodeMessage, DropsEcisAndTheAppendHeader)
{
    // The values lie on both sides of 31, 1023 and 32767, beyond which an ECI takes one more word.
    for (const int eci : {0, 31, 32, 1023, 1024, 32767, 32768}) {
        const auto configure = [eci](zint_symbol& symbol) {
            symbol.eci = eci;
            symbol.structapp = {2, 3, ""};
        };
        EXPECT_EQ(textOf(encode("DATA", 4, configure)), "DATA") << eci;
    }
}

TEST(MaxiCodeMessage, CorrectsEachBlockWhileTwoCheckWordsAreLeft)
{
    const struct {
        int mode;
        int first;
        int stride;
        // Two check words are needed for each error: 4 errors use 8 of 10, 9 use 18 of 20 and 13
        // use 26 of 28.
        int correctable;
    } blocks[] = {{4, 0, 1, 4}, {4, 20, 2, 9}, {4, 21, 2, 9}, {5, 21, 2, 13}};
    for (const auto& block : blocks) {
        Codewords words = encode("CORRECTED IN BOTH MESSAGES", block.mode);
        // i + 1 is never 0, so each word really changes. The last case alters words 21, 23 and so
        // on to 45, and word 47 is then one too many.
        for (int i = 0; i < block.correctable; ++i)
            words[block.first + i * block.stride] ^= i + 1;
        EXPECT_EQ(textOf(words), "CORRECTED IN BOTH MESSAGES");
        words[block.first + block.correctable * block.stride] ^= 1;
        EXPECT_EQ(textOf(words), std::nullopt);
    }
    EXPECT_EQ(textOf(Codewords{}), std::nullopt);
}

TEST(MaxiCodeText, TakesWordsThatNoEncoderMakes)
{
    constexpr int kPad = 33;
    constexpr int kDigits = 31;
    // A pad inside the text becomes \374, while those at the end are dropped.
    EXPECT_EQ(MC_getMessage(std::array{1, kPad, 2, kPad, kPad}), "A\374B");
    // The missing fifth word counts as 0, so the value is 1 * 64 + 0, filled up to nine digits.
    EXPECT_EQ(MC_getMessage(std::array{kDigits, 0, 0, 0, 1}), "000000064");
    // Five times 63 makes 1073741823, which does not fit in nine digits.
    EXPECT_EQ(MC_getMessage(std::array{kDigits, 63, 63, 63, 63, 63}), std::nullopt);

    std::mt19937 random(1);
    for (int i = 0; i < 2000; ++i) {
        std::vector<int> words(i % 94);
        std::ranges::generate(words, [&] { return static_cast<int>(random()); });
        // A digit group cut short by the end still gives nine digits, hence the extra 9.
        EXPECT_LE(MC_getMessage(words).value_or("").size(), 2 * words.size() + 9);
    }
}

} // namespace
} // namespace skaldo::maxicode
