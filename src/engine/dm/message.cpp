/*
 * Decodes corrected Data Matrix codewords into bytes plus the FNC1 and ECI facts that choose the
 * symbology identifier. The decoder is a cursor over the codewords: it starts in ASCII, a latch
 * hands the cursor to a segment method, and that method leaves it on the first codeword that is
 * ASCII again. Reading has no bounds check of its own, so each method tests remaining() before it
 * calls next(). Pending shifts, the macro flag and the header count are shared by all of them.
 */
#include "engine/dm/message.h"

#include "engine/code_result.h"

#include <fmt/format.h>

#include <array>
#include <string_view>
#include <utility>

namespace skaldo::dm {
namespace {

// Codewords of the ASCII encodation.
constexpr int kPad = 129;
constexpr int kFirstDigitPair = 130;
constexpr int kLatchC40 = 230;
constexpr int kLatchBase256 = 231;
constexpr int kFnc1 = 232;
constexpr int kStructuredAppend = 233;
constexpr int kUpperShift = 235;
constexpr int kMacro05 = 236;
constexpr int kMacro06 = 237;
constexpr int kLatchAnsiX12 = 238;
constexpr int kLatchText = 239;
constexpr int kLatchEdifact = 240;
constexpr int kEci = 241;

constexpr int kUpperShiftOffset = 128;
constexpr std::string_view kMacroTrailer = "\x1e\x04";

// C40, Text and ANSI X12 pack three values into two codewords.
constexpr int kUnlatch = 254;
constexpr int kValueCount = 40;
constexpr int kShiftCount = 3;
constexpr int kShift2Fnc1 = 27;
constexpr int kShift2UpperShift = 30;

struct CharacterSets {
    /** Without the shifts that take its first three values. */
    std::string_view basic;
    std::string_view shift3;
};

// Index 0 of the basic set belongs to value 3, so value 14 is "A" here and "a" in the Text set.
constexpr CharacterSets kC40Sets{" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                 "`abcdefghijklmnopqrstuvwxyz{|}~\x7f\x80\x81\x82\x83\x84\x85\x86\x87"};
constexpr CharacterSets kTextSets{" 0123456789abcdefghijklmnopqrstuvwxyz", "`ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}~\x7f"};
constexpr std::string_view kShift2Set = "!\"#$%&'()*+,-./:;<=>?@[\\]^_";
constexpr std::string_view kAnsiX12Set = "\r*> 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

using Triple = std::array<int, 3>;

/** The first value is 40 when the pair lies above the last that three values can make. */
std::optional<Triple> parseTwoBytes(int first, int second)
{
    // The pair holds 1600 * a + 40 * b + c + 1. Codewords 89 and 233 give 23016, which splits into
    // 14, 15 and 16, "ABC" in C40. Only two zeros make it negative.
    const int packed = first * 256 + second - 1;
    if (packed < 0)
        return std::nullopt;
    return Triple{packed / (kValueCount * kValueCount), packed / kValueCount % kValueCount, packed % kValueCount};
}

/**
 * Base 256 bytes are stored plus a pseudo-random value of their position, so that repeated bytes make no repeated
 * pattern. Positions count from 1.
 */
int unrandomize255State(int codeword, int position)
{
    constexpr int kRandomStep = 149;
    constexpr int kStates = 255;
    constexpr int kByteValues = 256;
    // At position 1 the added value is 150, so codeword 200 gives 50 and codeword 10 wraps to 116.
    // Adding 256 keeps the left operand of % from going negative.
    return (codeword - kRandomStep * position % kStates - 1 + kByteValues) % kByteValues;
}

/** The functions that answer a bool answer false for codewords that no encoder makes. */
class MessageDecoder {
public:
    MessageDecoder(std::span<const std::uint8_t> codewords, EciEscapes escapes)
        : codewords_(codewords), escapes_(escapes)
    {
    }

    std::optional<Message> decode() &&
    {
        while (remaining() > 0) {
            const int codeword = next();
            // Padding has to be caught before decodeAscii, whose digit-pair branch would otherwise
            // take 129 for a pair of value -1.
            if (codeword == kPad)
                break;
            if (!decodeAscii(codeword))
                return std::nullopt;
        }
        // The trailer closes the envelope that beginMacro opened, so it can be added only once all
        // the data is out.
        if (hasMacro_)
            message_.bytes += kMacroTrailer;
        if (message_.bytes.empty())
            return std::nullopt;
        return std::move(message_);
    }

private:
    int remaining() const { return static_cast<int>(codewords_.size()) - position_; }
    int next() { return codewords_[position_++]; }

    void append(int byte)
    {
        message_.bytes += static_cast<char>(byte);
        hasData_ = true;
    }

    void appendCharacter(int character)
    {
        // The exchange uses the shift up, so it raises one character only: 65 becomes 193.
        append(character + (std::exchange(upperShift_, false) ? kUpperShiftOffset : 0));
    }

    /** A value beyond the set stands for nothing. */
    void appendFrom(std::string_view set, int value)
    {
        // The value must not be negative, as cmp_less would let it through to the index. The cast
        // keeps set characters from 0x80 up positive where char is signed.
        if (std::cmp_less(value, set.size()))
            appendCharacter(static_cast<std::uint8_t>(set[value]));
    }

    void appendSeparator() { append(message_.isGs1() ? kGroupSeparator : kFnc1); }

    bool decodeAscii(int codeword)
    {
        if (codeword == 0)
            return false;
        if (codeword < kPad) {
            // Codeword 66 is "A", whose ASCII code is 65.
            appendCharacter(codeword - 1);
            return true;
        }
        if (codeword < kLatchC40) {
            // Codeword 172 stands for 42 and appends "4" and "2".
            append('0' + (codeword - kFirstDigitPair) / 10);
            append('0' + (codeword - kFirstDigitPair) % 10);
            return true;
        }

        switch (codeword) {
        case kFnc1: decodeFnc1(); return true;
        case kStructuredAppend: return skipAppendHeader();
        case kUpperShift: upperShift_ = true; return true;
        case kMacro05: beginMacro("05"); return true;
        case kMacro06: beginMacro("06"); return true;
        case kEci: return decodeEci();
        case kLatchC40:
        case kLatchText:
        case kLatchAnsiX12:
        case kLatchEdifact:
        case kLatchBase256: return decodeSegment(codeword);
        // Codewords without a meaning here are skipped. This includes an unlatch left over as the
        // last codeword of a segment.
        default: return true;
        }
    }

    /** An upper shift reaches neither into a segment nor out of it. */
    bool decodeSegment(int latch)
    {
        upperShift_ = false;
        bool valid = true;
        switch (latch) {
        case kLatchC40: valid = decodeC40OrTextSegment(kC40Sets); break;
        case kLatchText: valid = decodeC40OrTextSegment(kTextSets); break;
        case kLatchAnsiX12: valid = decodeAnsiX12Segment(); break;
        case kLatchEdifact: decodeEdifactSegment(); break;
        default: valid = decodeBase256Segment(); break;
        }
        upperShift_ = false;
        return valid;
    }

    void decodeFnc1()
    {
        // The cursor is already past the FNC1, so a place of 1 means it came first. After a
        // structured-append header the cursor is at 5 and the header count is 4, which again gives
        // 1.
        const int place = position_ - headerCodewords_;
        if (place == 1)
            message_.fnc1 = Fnc1::First;
        else if (place == 2 && !message_.isGs1())
            message_.fnc1 = Fnc1::Second;
        else
            appendSeparator();
    }

    bool skipAppendHeader()
    {
        constexpr int kSequenceAndFileCodewords = 3;

        if (remaining() < kSequenceAndFileCodewords)
            return false;
        position_ += kSequenceAndFileCodewords;
        headerCodewords_ += 1 + kSequenceAndFileCodewords;
        return true;
    }

    void beginMacro(std::string_view format)
    {
        message_.bytes += fmt::format("[)>\x1e{}\x1d", format);
        hasMacro_ = true;
        // Marks the envelope as data, so an FNC1 in a later C40 or Text segment becomes a
        // separator and not a leading FNC1.
        hasData_ = true;
    }

    bool decodeEci()
    {
        struct Form {
            int firstCodeword;
            int firstNumber;
        };
        constexpr Form kFormByLength[] = {{1, 0}, {128, 127}, {192, 16383}};
        constexpr int kRadix = 254;

        message_.hasEci = true;
        if (remaining() == 0)
            return false;
        const int first = next();
        const int further = (first >= kFormByLength[1].firstCodeword) + (first >= kFormByLength[2].firstCodeword);
        if (first == 0 || remaining() < further)
            return false;

        // The first codeword fixes the length. After the ECI codeword, 27 alone gives 26, the pair
        // 129 and 1 gives 254 + 127 = 381, and 192, 1, 1 gives 16383.
        int number = first - kFormByLength[further].firstCodeword;
        for (int i = 0; i < further; ++i)
            number = number * kRadix + next() - 1;
        headerCodewords_ += 2 + further;
        // The escape bypasses append(), so hasData_ stays false and an FNC1 behind it can still
        // count as leading.
        if (escapes_ == EciEscapes::Write)
            message_.bytes += fmt::format("\\{:06}", number + kFormByLength[further].firstNumber);
        return true;
    }

    /** False at the end of a segment of pairs, which is an unlatch or a single last codeword in ASCII. */
    bool hasPair()
    {
        if (remaining() < 2)
            return false;
        if (codewords_[position_] != kUnlatch)
            return true;
        ++position_;
        return false;
    }

    std::optional<Triple> nextTriple()
    {
        // Read in a statement of its own because C++ does not fix the order in which arguments are
        // evaluated.
        const int first = next();
        return parseTwoBytes(first, next());
    }

    bool decodeC40OrTextSegment(const CharacterSets& sets)
    {
        // Lives outside the loop because a shift can be the last value of one triple and apply to
        // the first of the next. A shift still open at the end of the segment is dropped.
        int shift = 0;
        while (hasPair()) {
            const auto values = nextTriple();
            if (!values || values->front() >= kValueCount)
                return false;
            for (const int value : *values) {
                if (shift == 0 && value < kShiftCount)
                    shift = value + 1;
                else
                    decodeShifted(value, std::exchange(shift, 0), sets);
            }
        }
        return true;
    }

    void decodeShifted(int value, int shift, const CharacterSets& sets)
    {
        // Values packed in threes have no codeword place of their own, so an FNC1 counts as
        // leading here when no data precedes it. Shift 2 values beyond the set, other than the two
        // special ones, add nothing.
        if (shift == 0)
            appendFrom(sets.basic, value - kShiftCount);
        else if (shift == 1)
            appendCharacter(value);
        else if (shift == 3)
            appendFrom(sets.shift3, value);
        else if (value == kShift2UpperShift)
            upperShift_ = true;
        else if (value != kShift2Fnc1)
            appendFrom(kShift2Set, value);
        else if (!hasData_ && !message_.isGs1())
            message_.fnc1 = Fnc1::First;
        else
            appendSeparator();
    }

    bool decodeAnsiX12Segment()
    {
        while (hasPair()) {
            const auto values = nextTriple();
            if (!values)
                return false;
            for (const int value : *values)
                appendFrom(kAnsiX12Set, value);
        }
        return true;
    }

    /** Four values of six bits in three codewords. Fewer codewords at the end are ASCII. */
    void decodeEdifactSegment()
    {
        constexpr int kGroupCodewords = 3;
        constexpr int kGroupBits = 8 * kGroupCodewords;
        constexpr int kValueBits = 6;
        constexpr int kEdifactUnlatch = 31;
        constexpr int kUppercaseOffset = 64;

        while (remaining() >= kGroupCodewords) {
            int group = 0;
            for (int i = 0; i < kGroupCodewords; ++i)
                group = group * 256 + next();

            for (int bitsLeft = kGroupBits - kValueBits; bitsLeft >= 0; bitsLeft -= kValueBits) {
                const int value = (group >> bitsLeft) % (1 << kValueBits);
                if (value == kEdifactUnlatch) {
                    // Hands back the codewords that the unlatch does not reach into: two when it
                    // is the first value, one when it is the second, none after that.
                    position_ -= bitsLeft / 8;
                    return;
                }
                // Values 0 to 30 are "@" to "^", so 1 becomes 65, "A"; values from 32 up are their
                // own ASCII codes.
                append(value < kEdifactUnlatch ? value + kUppercaseOffset : value);
            }
        }
    }

    int nextByte()
    {
        // Must come first: next() advances the cursor, which then equals the codeword's position
        // counted from 1.
        const int codeword = next();
        return unrandomize255State(codeword, position_);
    }

    bool decodeBase256Segment()
    {
        constexpr int kFirstLongLength = 250;

        if (remaining() == 0)
            return true;
        int count = nextByte();
        // A length of 0 means the rest of the symbol. From 250 up a second byte follows: 251 and
        // 10 give 2 * 250 + 10 = 510.
        if (count == 0)
            count = remaining();
        else if (count >= kFirstLongLength && remaining() > 0)
            count = (count - kFirstLongLength + 1) * kFirstLongLength + nextByte();

        // Checked before the loop, which reads without looking at what remains.
        if (count > remaining())
            return false;
        for (int i = 0; i < count; ++i)
            append(nextByte());
        return true;
    }

    std::span<const std::uint8_t> codewords_;
    EciEscapes escapes_;
    int position_ = 0;
    /** Those of ECIs and of a structured-append header, which do not count toward the place of an FNC1. */
    int headerCodewords_ = 0;
    bool upperShift_ = false;
    bool hasMacro_ = false;
    /** Whether the bytes hold more than ECI escapes. */
    bool hasData_ = false;
    Message message_;
};

} // namespace

std::string Message::identifier() const
{
    // An ECI raises the digit by 3 in each case, from 1, 2 and 3 to 4, 5 and 6.
    switch (fnc1) {
    case Fnc1::First: return hasEci ? "]d5" : "]d2";
    case Fnc1::Second: return hasEci ? "]d6" : "]d3";
    default: return hasEci ? "]d4" : "]d1";
    }
}

std::optional<Message> decodeDMCodewords(std::span<const std::uint8_t> codewords, EciEscapes escapes)
{
    return MessageDecoder(codewords, escapes).decode();
}

} // namespace skaldo::dm
