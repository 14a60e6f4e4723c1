/*
 * Turns the bar and space pairs of a symbol into seven-bit values, then those into text.
 * decodeValues packs the bits into bytes and checks parity; decodeText takes its result with the
 * check value still at the end, tests the sum and drops that value. Either gives nothing as soon
 * as one of its checks fails.
 */
#include "engine/telepen/text.h"

#include <bit>
#include <numeric>

namespace skaldo::telepen {
namespace {

constexpr int kBitsPerValue = 8;
constexpr unsigned kDataBits = 0x7F;
constexpr std::size_t kCheckModulus = 127;
constexpr std::size_t kMaxLength = 47;

constexpr int kDle = 16;
constexpr int kFirstSingleDigit = 17;
constexpr int kFirstDigitPair = 27;
constexpr int kLastDigitPair = 126;

/** The least significant bit comes first. */
struct Bits {
    unsigned value;
    int count;
};

/** A run of ones between two zeros begins and ends with the same pair. */
Bits bitsOf(Pair pair, bool& inRunOfOnes)
{
    switch (pair) {
    case Pair::NarrowNarrow: return {0b1, 1};
    case Pair::WideNarrow: return {0b00, 2};
    case Pair::WideWide: return {0b010, 3};
    // The first such pair reads 0 then 1, the next 1 then 0, so the flag must outlive the call.
    default: inRunOfOnes = !inRunOfOnes; return {inRunOfOnes ? 0b10u : 0b01u, 2};
    }
}

std::string numericText(int value)
{
    const auto digit = [](int n) { return static_cast<char>('0' + n); };
    // 27 gives "00", 65 gives "38" and 126 gives "99".
    if (value >= kFirstDigitPair && value <= kLastDigitPair)
        return {digit((value - kFirstDigitPair) / 10), digit((value - kFirstDigitPair) % 10)};
    if (value >= kFirstSingleDigit && value < kFirstDigitPair)
        return {digit(value - kFirstSingleDigit), 'X'};
    // Control characters mean the same in both modes.
    return {static_cast<char>(value)};
}

} // namespace

std::optional<std::vector<std::uint8_t>> decodeValues(std::span<const Pair> pairs)
{
    std::vector<std::uint8_t> values;
    Bits byte{};
    bool inRunOfOnes = false;
    for (const Pair pair : pairs) {
        const Bits bits = bitsOf(pair, inRunOfOnes);
        byte = {byte.value | bits.value << byte.count, byte.count + bits.count};
        if (byte.count < kBitsPerValue)
            continue;
        // A pair may not straddle two bytes, and the ones, parity bit included, must be even in
        // number: 1, 00, 00, 010 fills a byte with 65.
        if (byte.count > kBitsPerValue || std::popcount(byte.value) % 2 != 0)
            return std::nullopt;
        values.push_back(byte.value & kDataBits);
        byte = {};
    }
    // Bits left over from an unfinished byte reject the whole read.
    return byte.count == 0 ? std::optional(values) : std::nullopt;
}

std::optional<std::string> decodeText(std::span<const std::uint8_t> values, Mode mode)
{
    // The sum includes the check value: 65 needs 62 after it to reach 127.
    if (values.empty() || std::accumulate(values.begin(), values.end(), std::size_t{0}) % kCheckModulus != 0)
        return std::nullopt;

    std::string text;
    for (const int value : values.first(values.size() - 1)) {
        if (value == kDle) {
            // In AsciiOnly the character is dropped without effect.
            if (mode != Mode::AsciiOnly)
                mode = mode == Mode::Numeric ? Mode::Ascii : Mode::Numeric;
        } else if (mode == Mode::Numeric) {
            text += numericText(value);
        } else {
            text += static_cast<char>(value);
        }
    }
    // The limit counts characters, so a digit pair takes two.
    return !text.empty() && text.size() <= kMaxLength ? std::optional(text) : std::nullopt;
}

} // namespace skaldo::telepen
