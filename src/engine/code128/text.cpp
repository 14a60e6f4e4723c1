/*
 * Turns the values of a Code 128 symbol into bytes. C128_decode first refuses values with a wrong
 * start or check, then feeds the data in order to a TextBuilder, which keeps the current code set
 * and the pending effects of shift and FNC4. The order matters, since a value's meaning depends on
 * those before it.
 */
#include "engine/code128/text.h"

#include <algorithm>
#include <utility>

namespace skaldo::code128 {
namespace {

constexpr int kFirstFunction = 96;
constexpr int kShift = 98;
constexpr int kCodeC = 99;
constexpr int kCodeB = 100; // FNC4 in code set B
constexpr int kCodeA = 101; // FNC4 in code set A
constexpr int kFnc1 = 102;

constexpr std::size_t kCheckModulus = 103;
constexpr char kGroupSeparator = 29;

enum class CodeSet { A, B, C };

// The start character and the first data value both have weight 1. With start B and one value 33,
// the sum is 104 + 33 = 137, so the check must be 137 % 103 = 34.
bool hasValidCheck(std::span<const std::uint8_t> values)
{
    std::size_t sum = values.front();
    for (std::size_t i = 1; i + 1 < values.size(); ++i)
        sum += i * values[i];
    return sum % kCheckModulus == values.back();
}

class TextBuilder {
public:
    explicit TextBuilder(CodeSet set) : set_(set) {}

    void add(int value)
    {
        // One-value effects are taken and cleared up front, so they end with this value whichever
        // branch handles it.
        const bool first = std::exchange(atStart_, false);
        const bool afterFnc4 = std::exchange(afterFnc4_, false);
        CodeSet set = set_;
        if (std::exchange(shifted_, false))
            set = set_ == CodeSet::A ? CodeSet::B : CodeSet::A;

        // In set C, 98 and 99 are digit pairs, so that branch must come before shift and code
        // changes. In sets A and B, 96 and 97 add nothing.
        if (value == kFnc1 && first)
            text_.gs1 = true;
        else if (value == kFnc1)
            text_.bytes += kGroupSeparator;
        else if (set == CodeSet::C && value < kCodeB)
            text_.bytes += {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
        else if (value < kFirstFunction)
            addCharacter(set, value);
        else if ((set == CodeSet::A && value == kCodeA) || (set == CodeSet::B && value == kCodeB))
            addFnc4(afterFnc4);
        else if (value == kShift)
            shifted_ = true;
        else if (value >= kCodeC)
            set_ = value == kCodeA ? CodeSet::A : value == kCodeB ? CodeSet::B : CodeSet::C;
    }

    Text take() { return std::move(text_); }

private:
    void addCharacter(CodeSet set, int value)
    {
        constexpr int kFirstControl = 64;
        constexpr int kUpperHalf = 128;

        // Value 65 gives the control character 1 in set A, but 97, an 'a', in set B.
        const int ascii = set == CodeSet::A && value >= kFirstControl ? value - kFirstControl : value + ' ';
        // While the upper half is latched, a single FNC4 takes one character from the lower half.
        const bool extended = extendedLatch_ != std::exchange(otherHalfOnce_, false);
        text_.bytes += static_cast<char>(extended ? ascii + kUpperHalf : ascii);
    }

    /** One FNC4 takes the next character from the other half of the byte range; two in a row change over for good. */
    void addFnc4(bool second)
    {
        extendedLatch_ ^= second;
        otherHalfOnce_ = afterFnc4_ = !second;
    }

    Text text_;
    CodeSet set_;
    bool atStart_ = true;
    bool shifted_ = false;
    bool afterFnc4_ = false;
    bool otherHalfOnce_ = false;
    bool extendedLatch_ = false;
};

} // namespace

std::optional<Text> C128_decode(std::span<const std::uint8_t> values)
{
    // The size is tested first, as front() and the subtraction below rely on it.
    if (values.size() < 2 || values.front() < kStartA || values.front() > kStartC || !hasValidCheck(values))
        return std::nullopt;
    const auto data = values.subspan(1, values.size() - 2);
    if (std::ranges::any_of(data, [](int value) { return value >= kStartA; }))
        return std::nullopt;

    TextBuilder builder(static_cast<CodeSet>(values.front() - kStartA));
    for (const int value : data)
        builder.add(value);
    return builder.take();
}

} // namespace skaldo::code128
