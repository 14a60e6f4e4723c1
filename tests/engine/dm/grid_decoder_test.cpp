/*
 * Checks the grid decoder against grids from an encoder and against grids altered codeword by
 * codeword. To alter them, the tests first learn which module carries which codeword bit by
 * running the reader's own extraction on numbered grids, then write changed codewords back through
 * that map. Expected texts come from the encoder's input, so a misplaced module cannot cancel
 * itself out.
 */
#include "engine/dm/grid_decoder.h"

#include "engine/dm/placement.h"
#include "engine/dm/symbols.h"
#include "engine/dm/versions.h"
#include "engine/rs/reed_solomon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace skaldo::dm {
namespace {

using namespace test;
using Codewords = std::vector<std::uint8_t>;

constexpr int kLevelWithoutBorderCheck = 3;

std::optional<std::string> decode(const BitMatrix& grid, const EngineSettings& settings = {})
{
    const auto message = GridDecoder(settings).decodeDMGrid(grid);
    return message ? std::optional(message->bytes) : std::nullopt;
}

const Version& versionOf(const BitMatrix& grid)
{
    // Only for grids of a known size: the result of the search is used without a test.
    return *findVersion(grid.width(), grid.height());
}

Codewords codewordsOf(const BitMatrix& grid)
{
    return readCodewords(extractDataBlock(grid, versionOf(grid)));
}

/** The module of every codeword bit, found by reading grids that spell out their modules' numbers bit by bit. */
std::vector<int> placementIn(BitMatrix grid)
{
    const int modules = grid.width() * grid.height();
    std::vector<int> placement(8 * versionOf(grid).codewords());
    // Each round gives one binary digit of the module numbers. A 10 x 10 grid needs seven, for
    // weights 1 to 64; module 37 is set in the rounds for 1, 4 and 32, and its bit adds up to 37.
    for (int weight = 1; weight < modules; weight *= 2) {
        for (int i = 0; i < modules; ++i)
            grid.set(i % grid.width(), i / grid.width(), (i & weight) != 0);
        const Codewords codewords = codewordsOf(grid);
        for (std::size_t bit = 0; bit < placement.size(); ++bit)
            placement[bit] += (codewords.at(bit / 8) >> (bit % 8) & 1) * weight;
    }
    return placement;
}

// Modules that carry no codeword bit, such as the border, keep their value.
BitMatrix withCodewords(BitMatrix grid, const Codewords& codewords)
{
    const std::vector<int> placement = placementIn(grid);
    for (std::size_t bit = 0; bit < placement.size(); ++bit)
        grid.set(placement[bit] % grid.width(), placement[bit] / grid.width(), codewords[bit / 8] >> (bit % 8) & 1);
    return grid;
}

// The codewords of the blocks take turns, so the first ones spread the damage evenly: with ten
// blocks, ten wrong codewords put one in each.
BitMatrix withFirstCodewordsWrong(const BitMatrix& grid, int count)
{
    Codewords codewords = codewordsOf(grid);
    for (int i = 0; i < count; ++i)
        codewords[i] ^= 0x5A;
    return withCodewords(grid, codewords);
}

// Damage up to the limit leaves no check word over to hide a misplaced module.
TEST(DataMatrixGrid, EverySizeMatchesTheEncoderAndCorrectsUpToItsLimit)
{
    std::set<const Version*> seen;
    for (const int size : encoderSizes()) {
        const Version& version = versionOf(dataMatrix("1", size));
        SCOPED_TRACE(testing::Message() << version.rows << " x " << version.columns);
        seen.insert(&version);

        const std::string digits = randomDigits(2 * version.dataCodewords);
        // Two digits share a codeword, so the text fills the symbol exactly and one more digit has
        // no room.
        EXPECT_THROW(dataMatrix(digits + "1", size), std::invalid_argument);
        const BitMatrix grid = dataMatrix(digits, size);
        // Two check codewords correct one error. The 10 x 10 size has five in one block, so the
        // limit is 2, and a third error must be refused.
        const int limit = version.checkCodewordsPerBlock / 2 * version.blocks;
        EXPECT_EQ(decode(withFirstCodewordsWrong(grid, limit)), digits);
        EXPECT_EQ(decode(withFirstCodewordsWrong(grid, limit + 1)), std::nullopt);

        // A pair of digits is stored as 130 plus its value: "42" gives 172.
        const Codewords codewords = codewordsOf(grid);
        for (int i = 0; i < version.dataCodewords; ++i)
            ASSERT_EQ(codewords[i], 130 + std::stoi(digits.substr(2 * i, 2))) << "codeword " << i;
    }
    // The encoder cannot make four of the sizes; the next test builds those by hand.
    EXPECT_EQ(seen.size() + 4, versions().size());
}

TEST(DataMatrixGrid, ReadsTheSizesFromBeforeTheStandard)
{
    for (const auto& [columns, rows, dataCount, checkCount] :
         {std::array{48, 12, 32, 23}, {32, 24, 49, 28}, {36, 24, 55, 33}, {32, 26, 52, 32}}) {
        // Check words are what a correction makes of erasures in their place.
        std::vector<int> block(dataCount + checkCount, 'A' + 1);
        // For 32 data and 23 check words these are positions 32 to 54. As many erasures as check
        // words can be filled in when nothing else is wrong.
        std::vector<int> erasures(checkCount);
        std::iota(erasures.begin(), erasures.end(), dataCount);
        ASSERT_TRUE(correctErrors({kGF256, checkCount}, block, {}, erasures));

        const BitMatrix grid = withCodewords({columns, rows}, {block.begin(), block.end()});
        // The grid was blank before its codewords were set and has no border, so it reads only at
        // a level that does not check one.
        EXPECT_EQ(decode(grid, {.g_effortLevel = kLevelWithoutBorderCheck}), std::string(dataCount, 'A'));
    }
}

TEST(DataMatrixGrid, ReadsBothLayoutsOfTheLargestSize)
{
    const BitMatrix grid = dataMatrix("largest", kSize144x144);
    const auto withRoundsRotated = [&](int places) {
        Codewords codewords = codewordsOf(grid);
        // After 1558 data codewords come 620 check words in 62 rounds of ten, one for each block.
        // Since 1558 mod 10 is 8, going on with the ninth block or starting again at the first
        // differs by two places.
        for (auto round = codewords.begin() + 1558; round != codewords.end(); round += 10)
            std::rotate(round, round + places, round + 10);
        return withCodewords(grid, codewords);
    };

    EXPECT_EQ(decode(grid), "largest");
    EXPECT_EQ(decode(withRoundsRotated(2)), "largest");
    EXPECT_EQ(decode(withRoundsRotated(5)), std::nullopt);
}

TEST(DataMatrixGrid, RefusesADamagedBorderOnlyAtTheLowerLevels)
{
    BitMatrix grid = dataMatrix("123456", kSize10x10);
    // All five lie on the outer edge, so the data stays whole and only the border check can
    // object.
    for (const PointI module : {PointI{3, 0}, {4, 0}, {9, 4}, {0, 5}, {5, 9}})
        grid.flip(module.x, module.y);
    EXPECT_EQ(decode(grid), "123456");

    // The sixth damaged module tips the balance at the lower level.
    grid.flip(9, 7);
    EXPECT_EQ(decode(grid, {.g_effortLevel = kLevelWithoutBorderCheck - 1}), std::nullopt);
    EXPECT_EQ(decode(grid, {.g_effortLevel = kLevelWithoutBorderCheck}), "123456");
}

TEST(DataMatrixGrid, RefusesUnknownSizesAndBlankGrids)
{
    const EngineSettings lenient{.g_effortLevel = kLevelWithoutBorderCheck};
    EXPECT_EQ(decode({11, 11}, lenient), std::nullopt);
    EXPECT_EQ(decode({}, lenient), std::nullopt);
    // A known size whose codewords are all zero, which Reed-Solomon accepts as free of errors, so
    // correction alone would not refuse it.
    EXPECT_EQ(decode({10, 10}, lenient), std::nullopt);
}

} // namespace
} // namespace skaldo::dm
