/*
 * Turns the 65 bar classes of a postal symbol into its digits, or into nothing when a check fails.
 * Each bar gives two bits, which kBarMappings scatters over ten 13-bit characters. A table built
 * at compile time turns the characters into codewords, and checkedValue joins these into one
 * 102-bit number while it gathers the frame check from how they were printed. Only a number whose
 * computed check agrees goes on to decode_IMB, which splits the digits off from its low end.
 */
#include "engine/postal/symbologies.h"

#include <fmt/format.h>

#include <array>
#include <bit>

namespace skaldo::postal {
namespace {

constexpr std::size_t kCharacterCount = 10;
constexpr int kCharacterBits = 13;
constexpr unsigned kCharacterMask = (1u << kCharacterBits) - 1;

// How many values the first, the middle and the last codewords carry.
constexpr int kFirstRadix = 659;
constexpr int kRadix = 1365;
constexpr int kLastRadix = 636;
// Ways to set 5 of 13 bits. The 78 ways to set 2 of 13 follow them, which makes up the 1365 of
// kRadix.
constexpr int kFiveOfThirteenCount = 1287;

// 659 * 1365^8 * 636 is just below 2^102, so no accepted set of codewords overflows this width.
constexpr int kValueBits = 102;
__extension__ using Value = unsigned __int128;

struct CharacterBit {
    std::uint8_t character;
    std::uint8_t bit;
};

struct BarMapping {
    CharacterBit descender;
    CharacterBit ascender;
};

/** By bar. */
constexpr BarMapping kBarMappings[] = {
    {{7, 2}, {4, 3}},  {{1, 10}, {0, 0}},  {{9, 12}, {2, 8}}, {{5, 5}, {6, 11}}, {{8, 9}, {3, 1}},  {{0, 1}, {5, 12}},
    {{2, 5}, {1, 8}},  {{4, 4}, {9, 11}},  {{6, 3}, {8, 10}}, {{3, 9}, {7, 6}},  {{5, 11}, {1, 4}}, {{8, 5}, {2, 12}},
    {{9, 10}, {0, 2}}, {{7, 1}, {6, 7}},   {{3, 6}, {4, 9}},  {{0, 3}, {8, 6}},  {{6, 4}, {2, 7}},  {{1, 1}, {9, 9}},
    {{7, 10}, {5, 2}}, {{4, 0}, {3, 8}},   {{6, 2}, {0, 4}},  {{8, 11}, {1, 0}}, {{9, 8}, {3, 12}}, {{2, 6}, {7, 7}},
    {{5, 1}, {4, 10}}, {{1, 12}, {6, 9}},  {{7, 3}, {8, 0}},  {{5, 8}, {9, 7}},  {{4, 6}, {2, 10}}, {{3, 4}, {0, 5}},
    {{8, 4}, {5, 7}},  {{7, 11}, {1, 9}},  {{6, 0}, {9, 6}},  {{0, 6}, {4, 8}},  {{2, 1}, {3, 2}},  {{5, 9}, {8, 12}},
    {{4, 11}, {6, 1}}, {{9, 5}, {7, 4}},   {{3, 3}, {1, 2}},  {{0, 7}, {2, 0}},  {{1, 3}, {4, 1}},  {{6, 10}, {3, 5}},
    {{8, 7}, {9, 4}},  {{2, 11}, {5, 6}},  {{0, 8}, {7, 12}}, {{4, 2}, {8, 1}},  {{5, 10}, {3, 0}}, {{9, 3}, {0, 9}},
    {{6, 5}, {2, 4}},  {{7, 8}, {1, 7}},   {{5, 0}, {4, 5}},  {{2, 3}, {0, 10}}, {{6, 12}, {9, 2}}, {{3, 11}, {1, 6}},
    {{8, 8}, {7, 9}},  {{5, 4}, {0, 11}},  {{1, 5}, {2, 2}},  {{9, 1}, {4, 12}}, {{8, 3}, {6, 6}},  {{7, 0}, {3, 7}},
    {{4, 7}, {7, 5}},  {{0, 12}, {1, 11}}, {{2, 9}, {9, 0}},  {{6, 8}, {5, 3}},  {{3, 10}, {8, 2}},
};
// charactersOf indexes the table by bar, so a symbol of the accepted size must have an entry for
// each bar.
static_assert(isIntelligentMailSize(std::size(kBarMappings)));

constexpr std::int16_t kNoCodeword = -1;
using DecodeTable = std::array<std::int16_t, kCharacterMask + 1>;

constexpr unsigned mirrored(unsigned character)
{
    unsigned mirror = 0;
    for (int bit = 0; bit < kCharacterBits; ++bit)
        mirror = mirror << 1 | (character >> bit & 1);
    return mirror;
}

/** Numbers the characters with so many bits set: mirror pairs upwards from low, symmetric ones downwards from high. */
constexpr void IMB_build_codewords(DecodeTable& table, int bitsSet, std::int16_t low, std::int16_t high)
{
    // Ascending order matters: a pair is numbered when its smaller member comes up, and the larger
    // one is then passed over. With five bits set, 31 is the first and gets 0, and its mirror 7936
    // gets 1. The symmetric ones count down from high until they meet the pairs, so no number is
    // left out or given twice.
    for (unsigned character = 0; character <= kCharacterMask; ++character) {
        if (std::popcount(character) != bitsSet)
            continue;
        const unsigned mirror = mirrored(character);
        if (character == mirror) {
            table[character] = high--;
        } else if (character < mirror) {
            table[character] = low++;
            table[mirror] = low++;
        }
    }
}

constexpr DecodeTable IMB_initTables()
{
    DecodeTable table{};
    table.fill(kNoCodeword);
    IMB_build_codewords(table, 5, 0, kFiveOfThirteenCount - 1);
    IMB_build_codewords(table, 2, kFiveOfThirteenCount, kRadix - 1);
    return table;
}

constexpr DecodeTable decode_table = IMB_initTables();

// Needs a list whose size has been checked, as decode_IMB does before the call.
std::array<unsigned, kCharacterCount> charactersOf(Bars bars)
{
    std::array<unsigned, kCharacterCount> characters{};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto [descender, ascender] = kBarMappings[i];
        characters[descender.character] |= unsigned{descends(bars[i])} << descender.bit;
        characters[ascender.character] |= unsigned{ascends(bars[i])} << ascender.bit;
    }
    return characters;
}

unsigned frameCheckOf(Value value)
{
    constexpr unsigned kGenerator = 0xF35;
    constexpr unsigned kPreset = 0x7FF;
    constexpr int kTopBit = 10;

    unsigned check = kPreset;
    // Runs over all 102 bits from the top, leading zeros included, since these change the result
    // too. The preset doubles as the mask that keeps the check at 11 bits.
    for (int bit = kValueBits - 1; bit >= 0; --bit) {
        const bool carry = ((check >> kTopBit ^ static_cast<unsigned>(value >> bit)) & 1) != 0;
        check = (check << 1 ^ (carry ? kGenerator : 0)) & kPreset;
    }
    return check;
}

/** Each complemented character is a bit of the frame check, and the upper range of the first codeword is one more. */
std::optional<Value> checkedValue(const std::array<unsigned, kCharacterCount>& characters)
{
    std::array<int, kCharacterCount> codewords{};
    unsigned frameCheck = 0;
    for (std::size_t i = 0; i < kCharacterCount; ++i) {
        codewords[i] = decode_table[characters[i]];
        if (codewords[i] == kNoCodeword) {
            // A complemented character has 8 or 11 bits set, never 5 or 2, so at most one of the
            // two lookups can succeed and the check bit is unambiguous.
            codewords[i] = decode_table[characters[i] ^ kCharacterMask];
            frameCheck |= 1u << i;
        }
        if (codewords[i] == kNoCodeword)
            return std::nullopt;
    }

    // The last codeword is doubled, which tells a symbol from one that is upside down.
    if (codewords.front() >= 2 * kFirstRadix || codewords.back() >= 2 * kLastRadix || codewords.back() % 2 != 0)
        return std::nullopt;
    // A first codeword of 700, for example, stands for 41 with bit 10 of the check set.
    if (codewords.front() >= kFirstRadix)
        frameCheck |= 1u << kCharacterCount;

    // Mixed radix, most significant codeword first. The last one is halved to undo its doubling:
    // 1270 adds 635.
    Value value = codewords.front() % kFirstRadix;
    for (std::size_t i = 1; i + 1 < kCharacterCount; ++i)
        value = value * kRadix + codewords[i];
    value = value * kLastRadix + codewords.back() / 2;
    return frameCheckOf(value) == frameCheck ? std::optional(value) : std::nullopt;
}

/** Routing codes are numbered by length: first none, then all of 5, of 9 and of 11 digits. */
std::optional<std::uint64_t> routingCodeOf(std::uint64_t number)
{
    for (const std::uint64_t count : {1ull, 100'000ull, 1'000'000'000ull, 100'000'000'000ull}) {
        if (number < count)
            return number;
        // Makes the number relative to the next length: 12346 is not below 1, becomes 12345, and
        // is below 100,000, so the code is 12345. What remains after the longest length is no
        // routing code.
        number -= count;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> decode_IMB(Bars bars)
{
    auto value = isIntelligentMailSize(bars.size()) ? checkedValue(charactersOf(bars)) : std::nullopt;
    if (!value)
        return std::nullopt;

    // Removes the lowest digits from the value, so the calls must run from the last field to the
    // first, in separate statements.
    const auto take = [&](std::uint64_t radix) {
        const auto remainder = static_cast<std::uint64_t>(*value % radix);
        *value /= radix;
        return remainder;
    };
    const std::uint64_t lastEighteen = take(1'000'000'000'000'000'000);
    const std::uint64_t second = take(5);
    const std::uint64_t first = take(10);
    // At most about 1.01 * 10^11 is left by now, which fits into 64 bits.
    const auto routing = routingCodeOf(static_cast<std::uint64_t>(*value));
    if (!routing)
        return std::nullopt;
    return fmt::format("{}{}{:018}{:011}", first, second, lastEighteen, *routing);
}

} // namespace skaldo::postal
