#include "engine/dotcode/message.h"

#include "engine/code_result.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace skaldo::dotcode {
namespace {

enum class CodeSet { A, B, C, Binary };

/** Codewords that change the code set. */
struct Switch {
    CodeSet from;
    int first;
    int last;
    CodeSet to;
    /** The codewords that the first value shifts for; each further value shifts for one more. */
    int shift;
};

constexpr int kLatch = 0;
constexpr int kLatchFromCToB = 106;

constexpr Switch kSwitches[] = {
    {CodeSet::A, 96, 101, CodeSet::B, 1},
    {CodeSet::A, 102, 102, CodeSet::B, kLatch},
    {CodeSet::A, 103, 105, CodeSet::C, 2},
    {CodeSet::A, 106, 106, CodeSet::C, kLatch},
    {CodeSet::A, 112, 112, CodeSet::Binary, kLatch},
    {CodeSet::B, 101, 101, CodeSet::A, 1},
    {CodeSet::B, 102, 102, CodeSet::A, kLatch},
    {CodeSet::B, 103, 105, CodeSet::C, 2},
    {CodeSet::B, 106, 106, CodeSet::C, kLatch},
    {CodeSet::B, 112, 112, CodeSet::Binary, kLatch},
    {CodeSet::C, 101, 101, CodeSet::A, kLatch},
    {CodeSet::C, 102, 105, CodeSet::B, 1},
    {CodeSet::C, kLatchFromCToB, kLatchFromCToB, CodeSet::B, kLatch},
    {CodeSet::C, 112, 112, CodeSet::Binary, kLatch},
    {CodeSet::Binary, 103, 108, CodeSet::C, 2},
    {CodeSet::Binary, 109, 109, CodeSet::A, kLatch},
    {CodeSet::Binary, 110, 110, CodeSet::B, kLatch},
    {CodeSet::Binary, 111, 111, CodeSet::C, kLatch},
};

// The same in sets A, B and C.
constexpr int kFnc1 = 107;
constexpr int kFnc2 = 108;
constexpr int kFnc3 = 109;
constexpr int kUpperShiftA = 110;
constexpr int kUpperShiftB = 111;

/** Of sets A and B. */
constexpr int kCharacterCount = 96;
/** What follows the characters in set B. */
constexpr std::array<std::string_view, 5> kSetBControls{"\r\n", "\t", "\x1c", "\x1d", "\x1e"};
/** In set C: "17", a date of three codewords, "10". */
constexpr int kExpiryAndLot = 100;

struct Macro {
    std::string_view header;
    std::string_view trailer;
};

constexpr int kFirstMacro = 97;
constexpr std::array<Macro, 4> kMacros{{
    {"[)>\03605\035", "\036\004"},
    {"[)>\03606\035", "\036\004"},
    {"[)>\03612\035", "\036\004"},
    {"[)>\036", "\004"},
}};

constexpr int kBinaryCodewordBase = 103;
constexpr int kBinaryValueBase = 259;
constexpr int kBinaryGroup = 6; // codewords
constexpr int kByteValues = 256;

int characterOf(CodeSet set, int value)
{
    constexpr int kFirstControl = 64;
    return set == CodeSet::A && value >= kFirstControl ? value - kFirstControl : value + ' ';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/** Counts codewords down to an event. */
class Countdown {
public:
    void start(int codewords) { left_ = codewords; }
    /** Called after every codeword, the one that started it too. */
    bool expires() { return left_ >= 0 && left_-- == 0; }

private:
    int left_ = -1;
};

/** The steps answer false for codewords that break the rules. */
class Decoder {
public:
    explicit Decoder(std::span<const std::uint8_t> codewords) : codewords_(codewords) {}

    std::optional<Message> run()
    {
        constexpr std::size_t kMinGs1Codewords = 3;

        const std::string_view trailer = openMacro();
        while (!atEnd()) {
            if (!decodeNext())
                return std::nullopt;
            if (shift_.expires())
                set_ = savedSet_;
            if (date_.expires())
                text_ += "10";
        }
        text_ += trailer;
        if (text_.empty())
            return std::nullopt;

        // Opening digits mean GS1 data, unless an FNC1 says otherwise.
        const bool gs1 = !hasLeadingFnc1_ && codewords_.size() >= kMinGs1Codewords && text_.size() >= 2 &&
                         isDigit(text_[0]) && isDigit(text_[1]);
        return Message{std::move(text_), gs1};
    }

private:
    bool atEnd() const { return next_ >= codewords_.size(); }

    /** Writes the header of a macro, if there is one, and answers its trailer. */
    std::string_view openMacro()
    {
        const int index = codewords_.size() >= 2 && codewords_[0] == kLatchFromCToB ? codewords_[1] - kFirstMacro : -1;
        if (index < 0 || index >= std::ssize(kMacros))
            return {};
        next_ = 2;
        set_ = CodeSet::B;
        text_ = kMacros[index].header;
        return kMacros[index].trailer;
    }

    bool decodeNext()
    {
        if (set_ == CodeSet::Binary && codewords_[next_] < kBinaryCodewordBase)
            return decodeBinaryGroup();

        const int value = codewords_[next_++];
        if (switchSet(value))
            return true;
        if (set_ == CodeSet::Binary)
            return false;
        if (value >= kFnc1)
            return decodeFunction(value);
        appendData(value);
        return true;
    }

    bool switchSet(int value)
    {
        const auto* const change = std::ranges::find_if(
            kSwitches, [&](const Switch& row) { return row.from == set_ && value >= row.first && value <= row.last; });
        if (change == std::end(kSwitches))
            return false;

        savedSet_ = std::exchange(set_, change->to);
        if (change->shift != kLatch)
            shift_.start(change->shift + value - change->first);
        return true;
    }

    void appendData(int value)
    {
        constexpr int kDateCodewords = 3;

        if (set_ == CodeSet::C && value == kExpiryAndLot) {
            text_ += "17";
            date_.start(kDateCodewords);
        } else if (set_ == CodeSet::C) {
            text_ += static_cast<char>('0' + value / 10);
            text_ += static_cast<char>('0' + value % 10);
        } else if (value < kCharacterCount) {
            text_ += static_cast<char>(characterOf(set_, value));
        } else {
            text_ += kSetBControls[value - kCharacterCount];
        }
    }

    bool decodeFunction(int value)
    {
        switch (value) {
        case kFnc1:
            if (text_.size() < 2)
                hasLeadingFnc1_ = true;
            else
                text_ += kGroupSeparator;
            return true;
        case kFnc2: return !atEnd() && skipEci();
        case kFnc3: return true; // marks data that is meant for the reader
        case kUpperShiftA: return appendUpper(CodeSet::A);
        case kUpperShiftB: return appendUpper(CodeSet::B);
        default: return false;
        }
    }

    bool skipEci()
    {
        constexpr int kShortDesignators = 40;
        next_ += codewords_[next_] < kShortDesignators ? 1 : 3;
        return next_ <= codewords_.size();
    }

    bool appendUpper(CodeSet set)
    {
        if (atEnd() || codewords_[next_] >= kCharacterCount)
            return false;
        text_ += static_cast<char>(characterOf(set, codewords_[next_++]) + kByteValues / 2);
        return true;
    }

    /** A number in base 103 is one digit shorter in base 259. */
    bool decodeBinaryGroup()
    {
        std::int64_t number = 0;
        int count = 0;
        for (; count < kBinaryGroup && !atEnd() && codewords_[next_] < kBinaryCodewordBase; ++count)
            number = number * kBinaryCodewordBase + codewords_[next_++];

        std::array<int, kBinaryGroup - 1> values{};
        for (int i = count - 2; i >= 0; --i, number /= kBinaryValueBase)
            values[i] = static_cast<int>(number % kBinaryValueBase);
        for (const int value : std::span(values).first(count - 1))
            appendBinary(value);
        return number == 0;
    }

    /** The three values above the bytes announce an ECI designator of one, two or three bytes. */
    void appendBinary(int value)
    {
        if (eciBytesLeft_ > 0)
            --eciBytesLeft_;
        else if (value >= kByteValues)
            eciBytesLeft_ = value - kByteValues + 1;
        else
            text_ += static_cast<char>(value);
    }

    std::span<const std::uint8_t> codewords_;
    std::size_t next_ = 0;
    CodeSet set_ = CodeSet::C;
    CodeSet savedSet_ = CodeSet::C;
    Countdown shift_;
    Countdown date_;
    int eciBytesLeft_ = 0;
    bool hasLeadingFnc1_ = false;
    std::string text_;
};

} // namespace

std::optional<Message> DC_decode(std::span<const std::uint8_t> codewords)
{
    // A part of a structured append ends with its number, the count of parts and FNC2, whatever set the padding left.
    constexpr std::size_t kAppendCodewords = 3;
    if (codewords.size() >= kAppendCodewords && codewords.back() == kFnc2)
        codewords = codewords.first(codewords.size() - kAppendCodewords);
    return Decoder(codewords).run();
}

} // namespace skaldo::dotcode
