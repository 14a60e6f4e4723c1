#include "engine/maxicode/text.h"

#include "engine/maxicode/codewords.h"

#include <algorithm>
#include <cstdint>

namespace skaldo::maxicode {
namespace {

// The function characters. All other entries of a code set are bytes.
constexpr std::uint16_t kShiftA = 0xFFF0;
constexpr std::uint16_t kShiftB = 0xFFF1;
constexpr std::uint16_t kShiftC = 0xFFF2;
constexpr std::uint16_t kShiftD = 0xFFF3;
constexpr std::uint16_t kShiftE = 0xFFF4;
constexpr std::uint16_t kTwoShiftA = 0xFFF5;
constexpr std::uint16_t kThreeShiftA = 0xFFF6;
constexpr std::uint16_t kLatchA = 0xFFF7;
constexpr std::uint16_t kLatchB = 0xFFF8;
constexpr std::uint16_t kLock = 0xFFF9;
constexpr std::uint16_t kEci = 0xFFFA;
constexpr std::uint16_t kDigits = 0xFFFB;
constexpr std::uint16_t kPad = 0xFFFC;

constexpr int kSetSize = 1 << kWordBits;
constexpr int kSetA = 0;
constexpr int kSetB = 1;

/** Code sets A to E. */
// clang-format off
constexpr std::uint16_t SETS[][kSetSize] = {
    {0x0D, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
     'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', kEci, 0x1C, 0x1D, 0x1E, kDigits,
     ' ', kPad, '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+', ',', '-', '.', '/',
     '0', '1', '2', '3', '4', '5', '6', '7',
     '8', '9', ':', kShiftB, kShiftC, kShiftD, kShiftE, kLatchB},
    {'`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
     'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', kEci, 0x1C, 0x1D, 0x1E, kDigits,
     '{', kPad, '}', '~', 0x7F, ';', '<', '=', '>', '?', '[', '\\', ']', '^', '_', ' ',
     ',', '.', '/', ':', '@', '!', '|', kPad,
     kTwoShiftA, kThreeShiftA, kPad, kShiftA, kShiftC, kShiftD, kShiftE, kLatchA},
    {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
     0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, kEci, 0x1C, 0x1D, 0x1E, kDigits,
     0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xAA, 0xAC, 0xB1, 0xB2, 0xB3, 0xB5, 0xB9, 0xBA, 0xBC, 0xBD, 0xBE,
     0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
     0x88, 0x89, kLatchA, ' ', kLock, kShiftD, kShiftE, kLatchB},
    {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
     0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, kEci, 0x1C, 0x1D, 0x1E, kDigits,
     0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0xA1, 0xA8, 0xAB, 0xAF, 0xB0, 0xB4, 0xB7, 0xB8, 0xBB, 0xBF, 0x8A,
     0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92,
     0x93, 0x94, kLatchA, ' ', kShiftC, kLock, kShiftE, kLatchB},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
     0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, kEci, kPad, kPad, 0x1B, kDigits,
     0x1C, 0x1D, 0x1E, 0x1F, 0x9F, 0xA0, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA9, 0xAD, 0xAE, 0xB6,
     0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C,
     0x9D, 0x9E, kLatchA, ' ', kShiftC, kShiftD, kLock, kLatchB},
};
// clang-format on

/** Which code set the next word belongs to. */
class SetSelector {
public:
    std::uint16_t lookUp(int word) const { return SETS[current_][word]; }

    /** False when the entry is none of the shifts and latches. */
    bool change(std::uint16_t entry)
    {
        switch (entry) {
        case kShiftA:
        case kShiftB:
        case kShiftC:
        case kShiftD:
        case kShiftE: shift(entry - kShiftA, 1); return true;
        case kTwoShiftA: shift(kSetA, 2); return true;
        case kThreeShiftA: shift(kSetA, 3); return true;
        case kLatchA: latch(kSetA); return true;
        case kLatchB: latch(kSetB); return true;
        case kLock: latch(current_); return true;
        default: return false;
        }
    }

    void countCharacter()
    {
        if (shifted_ > 0 && --shifted_ == 0)
            current_ = saved_;
    }

private:
    void shift(int set, int characters)
    {
        saved_ = current_;
        current_ = set;
        shifted_ = characters;
    }

    void latch(int set)
    {
        current_ = set;
        shifted_ = 0;
    }

    int current_ = kSetA;
    int saved_ = kSetA;
    /** The characters that are left of a shift. */
    int shifted_ = 0;
};

/** Removes words from the front and gives them as one number. Those beyond the end are 0. */
int take(std::span<const int>& words, int count = 1)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        value *= kSetSize;
        if (!words.empty()) {
            value += words.front() & (kSetSize - 1);
            words = words.subspan(1);
        }
    }
    return value;
}

/** The leading ones of a designator's first word count the words that follow it. */
void skipEciDesignator(std::span<const int>& words)
{
    const int first = take(words);
    take(words, first < 0b100000 ? 0 : first < 0b110000 ? 1 : first < 0b111000 ? 2 : 3);
}

/** The header is a pad, then the symbol's place in its sequence. */
void skipAppendHeader(std::span<const int>& words)
{
    if (auto rest = words; SETS[kSetA][take(rest)] == kPad)
        take(words, 2);
}

} // namespace

std::optional<std::string> MC_getMessage(std::span<const int> words)
{
    constexpr int kGroupWords = 5;
    constexpr std::size_t kGroupDigits = 9;

    skipAppendHeader(words);
    SetSelector sets;
    std::string text;
    std::size_t unpaddedLength = 0;
    while (!words.empty()) {
        const std::uint16_t entry = sets.lookUp(take(words));
        if (sets.change(entry))
            continue;
        sets.countCharacter();

        if (entry == kEci) {
            skipEciDesignator(words);
            continue;
        }
        if (entry == kDigits) {
            const std::string digits = stringLeadingZeros(take(words, kGroupWords), kGroupDigits);
            if (digits.size() > kGroupDigits)
                return std::nullopt;
            text += digits;
        } else {
            text += static_cast<char>(entry);
        }
        if (entry != kPad)
            unpaddedLength = text.size();
    }
    text.resize(unpaddedLength);
    return text;
}

char setACharacter(int word)
{
    return static_cast<char>(SETS[kSetA][word & (kSetSize - 1)]);
}

std::string stringLeadingZeros(int number, int digits)
{
    const std::string text = std::to_string(number);
    return std::string(std::max(digits - static_cast<int>(text.size()), 0), '0') + text;
}

} // namespace skaldo::maxicode
