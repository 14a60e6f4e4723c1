/*
 * Renders symbols with an encoder, reads their modules back, and damages codewords or header bits
 * to find where decoding must give up. The decoding helper turns a failed read into the text "(not
 * read)", so that both outcomes compare as strings. Fixed digits, cycled masks and a seeded
 * generator repeat the same symbols on each run.
 */
#include "engine/qr/grid_decoder.h"

#include "engine/qr/codewords.h"
#include "support/engine/render.h"

#include <gmock/gmock.h>

#include <map>
#include <random>

namespace skaldo::qr {
namespace {

using enum ErrorCorrectionLevel;

// The encoder numbers levels and Micro sizes from 1. It takes the mask plus one in the second byte
// of option3, so mask 5 gives 0x600 and the default of -1 gives 0, which leaves the choice to the
// encoder.
BitMatrix encode(Version version, ErrorCorrectionLevel level, std::string_view data, int mask = -1)
{
    return test::encodeModules(version.isMicro() ? BARCODE_MICROQR : BARCODE_QRCODE, data,
                               {.option1 = static_cast<int>(level) + 1,
                                .option2 = version.isMicro() ? version.number - kMaxVersion : version.number,
                                .option3 = (mask + 1) << 8});
}

std::string decode(const BitMatrix& modules)
{
    return Decoder_decodeBits(modules).value_or(DecodedText{"(not read)"}).bytes;
}

std::string digits(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + i * i / 7 % 10);
    return text;
}

/** The wrong codewords that each block may have. */
int capacityOf(Version version, ErrorCorrectionLevel level)
{
    // These sizes correct fewer codewords than half their check codewords, as the rest only detect
    // errors. Version 1 at level L has 7 check codewords but corrects 2, not 3.
    const std::map<std::pair<int, ErrorCorrectionLevel>, int> reduced = {
        {{1, L}, 2},          {{1, M}, 4},          {{2, L}, 4},          {{kVersionM1, L}, 0},
        {{kVersionM2, L}, 1}, {{kVersionM2, M}, 2}, {{kVersionM3, L}, 2}, {{kVersionM4, L}, 3}};
    const auto row = reduced.find({version.number, level});
    return row != reduced.end() ? row->second : Version_getECBlocksForLevel(version, level).checkCount / 2;
}

// One codeword out of place would be one too many, so this proves the tables against the encoder.
TEST(QRGrid, CorrectsEverySizeAndLevelUpToItsCapacityAndNoFurther)
{
    int symbols = 0;
    for (Version version; version.number <= kVersionM4; ++version.number) {
        for (const ErrorCorrectionLevel level : {L, M, Q, H}) {
            const ECBlocks blocks = Version_getECBlocksForLevel(version, level);
            if (blocks.blockCount == 0)
                continue;
            SCOPED_TRACE(testing::Message() << "version " << version.number << " level " << static_cast<int>(level));
            // Nearly fills the symbol without overflowing it: M1 has 3 data codewords, and 2 * 3 -
            // 1 = 5 digits is the most it can hold.
            const std::string data = digits(2 * (version.totalCodewords() - blocks.totalECCodewords()) - 1);
            const BitMatrix modules = encode(version, level, data, symbols++ % (version.isMicro() ? 4 : 8));
            ASSERT_EQ(decode(modules), data);

            auto codewords = BitMatrixParser_readCodewords(modules, version,
                                                           *BitMatrixParser_readFormatInformation(modules, version));
            const int wrong = capacityOf(version, level) * blocks.blockCount;
            // Blocks are interleaved, so damage to the leading codewords is shared evenly among
            // them. The XOR value runs from 1 to 255 and is never 0, so each codeword really
            // changes.
            for (int i = 0; i < wrong; ++i)
                codewords[i] ^= i % 255 + 1;
            const auto corrected = correctCodewords(codewords, version, level);
            ASSERT_TRUE(corrected);
            EXPECT_EQ(decodeBitStream(*corrected, version)->bytes, data);

            // The codewords still carry the earlier damage, so this puts one block a single error
            // past its limit.
            codewords[wrong] ^= 0x50;
            EXPECT_FALSE(correctCodewords(codewords, version, level));
        }
    }
    EXPECT_EQ(symbols, 160 + 8);
}

TEST(QRGrid, SurvivesThreeWrongBitsInOneCopyOfFormatAndVersionAndTheLossOfTheOther)
{
    BitMatrix modules = encode({7}, Q, "HEADERS");
    for (int i = 0; i < 3; ++i) {
        modules.flip(i, 8);
        modules.flip(i, 34);
    }
    // Four wrong bits are more than either code can correct, so the copies at the top right are
    // lost and those with three wrong bits must serve.
    for (int i = 0; i < 4; ++i) {
        modules.flip(44 - i, 8);
        modules.flip(34 + i % 3, i);
    }
    EXPECT_EQ(decode(modules), "HEADERS");

    modules.flip(3, 34);
    EXPECT_EQ(decode(modules), "(not read)");
}

TEST(QRGrid, AcceptsFormatInformationWithoutItsMask)
{
    constexpr std::uint32_t kUnmasked = 0b001010011011100; // level M, mask 5
    const auto format = FormatInformation_decodeFormatInformation(kUnmasked, kUnmasked, false);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->level, M);
    EXPECT_EQ(format->dataMask, 5);
}

TEST(QRGrid, ReadsNothingInRandomModulesOfAnySize)
{
    std::mt19937 random(1);
    for (int round = 0; round < 3000; ++round) {
        const int size = round < 180 ? round : 11 + round % 16;
        BitMatrix modules(size, round % 50 == 0 ? size / 2 : size);
        // A size of 0 makes the loop run zero times, so i is not divided by zero.
        for (int i = 0; i < modules.width() * modules.height(); ++i)
            modules.set(i % size, i / size, random() % 2);
        EXPECT_FALSE(Decoder_decodeBits(modules)) << size;
    }
}

} // namespace
} // namespace skaldo::qr
