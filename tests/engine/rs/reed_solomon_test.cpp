/*
 * Valid blocks are built, damaged by pseudo-random changes and handed to correctErrors, which
 * repairs them in place, so each test keeps a copy or knows the expected outcome. randomBlock
 * supplies the valid words, and spoil damages them and returns the positions to declare as
 * erasures. The generators have fixed seeds, and each test carries its own through both helpers.
 */
#include "engine/rs/reed_solomon.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace skaldo {
namespace {

using Block = std::vector<int>;

/** Any multiple of the generator polynomial is a valid block. */
Block randomBlock(const ReedSolomonCode& code, int size, std::mt19937& random)
{
    // The size must exceed checkCount, as a negative difference would turn into a huge unsigned
    // length.
    Block block(size - code.checkCount);
    std::ranges::generate(block, [&] { return random() % code.field.size(); });
    for (int i = 0; i < code.checkCount; ++i) {
        block.push_back(0);
        const int root = code.field.power(code.firstRoot + i);
        // Multiplies the polynomial, highest power first, by (x - root). Going from the end keeps
        // block[j - 1] at its old value until it has been used: over a prime field, {3} with root
        // 2 becomes {3, 0} and then {3, -6}, which is 3(x - 2).
        for (std::size_t j = block.size() - 1; j > 0; --j)
            block[j] = code.field.subtract(block[j], code.field.multiply(root, block[j - 1]));
    }
    return block;
}

/** Changes distinct words, and answers the indices of those that count as erased. */
std::vector<int> spoil(Block& block, const GaloisField& field, Damage damage, std::mt19937& random)
{
    std::vector<int> indices(block.size());
    std::iota(indices.begin(), indices.end(), 0);
    std::ranges::shuffle(indices, random);
    // The shuffled indices cannot repeat, and the addend runs from 1 to order(), never zero, so
    // each chosen word really changes.
    for (int i = 0; i < damage.positions(); ++i)
        block[indices[i]] = field.add(block[indices[i]], 1 + static_cast<int>(random() % field.order()));
    indices.resize(damage.erasures);
    return indices;
}

// Binary fields cannot tell adding from subtracting, but the prime fields of 113 and 929 can. Odd
// check counts leave one word over: 17 allow eight errors and one erasure.
const ReedSolomonCode kCodes[] = {{kGF16, 6},    {kGF64, 20},   {kGF256, 28}, {kGF256QR, 17, 0},
                                  {kGF1024, 33}, {kGF4096, 40}, {kGF113, 19}, {kGF929, 32}};

TEST(ReedSolomon, CorrectsTheWorkedExamplesOfTheSymbologyStandards)
{
    const std::pair<ReedSolomonCode, Block> examples[] = {
        {{kGF256, 5}, {142, 164, 186, 114, 25, 5, 88, 102}},
        {{kGF929, 4}, {5, 453, 178, 121, 239, 452, 327, 657, 619}},
        {{kGF256QR, 10, 0}, {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC,
                             0x11, 0xEC, 0x11, 0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}},
    };
    for (const auto& [code, original] : examples) {
        Block block = original;
        // Neither end holds 1 in these examples, so this makes exactly two errors, at the
        // outermost positions.
        block.front() = block.back() = 1;
        EXPECT_EQ(correctErrors(code, block).value().errors, 2);
        EXPECT_EQ(block, original);
    }
}

TEST(ReedSolomon, CorrectsEveryMixOfErrorsAndErasuresWithinCapacity)
{
    std::mt19937 random(1);
    for (const ReedSolomonCode& code : kCodes) {
        // An error costs two check words and an erasure one: with 6, two errors leave room for up
        // to two erasures.
        for (int errors = 0; 2 * errors <= code.checkCount; ++errors) {
            for (int erasures = 0; 2 * errors + erasures <= code.checkCount; ++erasures) {
                const Block original = randomBlock(code, std::min(code.field.order(), 120), random);
                Block block = original;
                const auto erased = spoil(block, code.field, {errors, erasures}, random);

                const auto damage = correctErrors(code, block, {}, erased);
                ASSERT_EQ(block, original) << "GF(" << code.field.size() << ") " << errors << '+' << erasures;
                EXPECT_EQ(damage.value().errors, errors);
            }
        }
    }
}

TEST(ReedSolomon, BeyondCapacityLeavesTheBlockAloneOrMakesAValidOne)
{
    std::mt19937 random(2);
    const ReedSolomonCode weakCodes[] = {{kGF16, 4}, {kGF16, 5}, {kGF113, 3}};
    for (const ReedSolomonCode& code : weakCodes) {
        for (int trial = 0; trial < 2000; ++trial) {
            Block block = randomBlock(code, 14, random);
            const auto erased = spoil(block, code.field, {4, trial % 7}, random);
            const Block spoilt = block;
            // Four errors exceed what 3 to 5 check words can correct. A wrong but valid block is
            // allowed, since the damage may land near another one; a half-corrected block is not.
            if (correctErrors(code, block, {}, erased))
                ASSERT_EQ(correctErrors(code, block).value().positions(), 0);
            else
                ASSERT_EQ(block, spoilt);
        }
    }
}

TEST(ReedSolomon, KeepsTheMarginOfItsRule)
{
    // The refused damage would still fit the check words without a rule, such as 5 errors costing
    // all 10, or 7 errors and 2 erasures costing all 16. Only the rule can therefore cause the
    // refusal.
    const struct {
        ReedSolomonCode code;
        AcceptanceRule rule;
        Damage accepted, refused;
    } cases[] = {
        {{kGF64, 10}, leavesBinaryMargin, {4, 0}, {5, 0}}, {{kGF64, 10}, leavesBinaryMargin, {0, 6}, {0, 7}},
        {{kGF929, 8}, leavesPrimeMargin, {3, 0}, {4, 0}},  {{kGF929, 16}, leavesPrimeMargin, {7, 1}, {7, 2}},
        {{kGF929, 2}, leavesPrimeMargin, {0, 0}, {0, 1}},
    };
    std::mt19937 random(3);
    for (const auto& [code, rule, accepted, refused] : cases) {
        for (const auto& [damage, expected] : {std::pair(accepted, true), std::pair(refused, false)}) {
            Block block = randomBlock(code, 30, random);
            const auto erased = spoil(block, code.field, damage, random);
            EXPECT_EQ(correctErrors(code, block, rule, erased).has_value(), expected)
                << damage.errors << '+' << damage.erasures << " of " << code.checkCount;
        }
    }
}

TEST(ReedSolomon, RefusesBlocksThatDoNotFitTheField)
{
    // In turn: empty, shorter than the check words, too long for the field, and a word above and
    // below its range. All-zero words are otherwise valid, so the second and third fail by length
    // alone.
    for (Block block : {Block{}, Block{0, 0, 0}, Block(16), Block{0, 0, 0, 0, 16}, Block{-1, 0, 0, 0, 0}})
        EXPECT_FALSE(correctErrors({kGF16, 4}, block)) << testing::PrintToString(block);

    // One wrong word is correctable here, so only the erasure lists can be at fault: index 5 is
    // past the end, and 0 is listed twice.
    Block block{1, 0, 0, 0, 0};
    EXPECT_FALSE(correctErrors({kGF16, 4}, block, {}, std::vector{5}));
    EXPECT_FALSE(correctErrors({kGF16, 4}, block, {}, std::vector{0, 0}));
}

} // namespace
} // namespace skaldo
