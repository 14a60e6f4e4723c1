/*
 * Turns a symbol's codewords into the bytes of its message. PDF_decode cuts the list to the count
 * that its first codeword states and strips it with messageWords. It then lets decodeSegment take
 * one stretch of text, bytes or digits at a time, each appended to the same string. A stretch
 * without a latch in front is read as text, and no submode carries over from one stretch to the
 * next. Errors are not reported: an impossible count gives an empty string.
 */
#include "engine/pdf417/message.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace skaldo::pdf417 {
namespace {

using Words = std::span<const int>;

/** The codewords below it are data. */
constexpr int kBase = 900;

constexpr int kTextLatch = 900;
constexpr int kByteLatch = 901;
constexpr int kNumericLatch = 902;
constexpr int kByteShift = 913;
constexpr int kMacroTerminator = 922;
constexpr int kMacroField = 923;
constexpr int kWholeGroupsByteLatch = 924;
constexpr int kEciUser = 925;
constexpr int kEciGeneral = 926;
constexpr int kEciCharacterSet = 927;
constexpr int kMacroBlock = 928;

// The upper limit keeps both halves that textCompaction makes of a codeword within 0 to 29: 899
// gives 29 and 29.
bool isData(int word)
{
    return word >= 0 && word < kBase;
}

bool isLatch(int word)
{
    return word == kTextLatch || word == kByteLatch || word == kNumericLatch || word == kWholeGroupsByteLatch;
}

bool endsBytesOrDigits(int word)
{
    // After 922 or 923 no latch stands in front of the rest, so decodeSegment goes on in text
    // mode. Within text these two end nothing and are passed over.
    return isLatch(word) || word == kMacroTerminator || word == kMacroField;
}

int eciParameterCount(int word)
{
    // Zero also tells textCompaction that the word is no designator.
    return word == kEciGeneral ? 2 : word == kEciUser || word == kEciCharacterSet ? 1 : 0;
}

/** Without the parameters of ECI designators, and up to the Macro control block. */
std::vector<int> messageWords(Words words)
{
    std::vector<int> kept;
    // The designator itself is kept because textCompaction cancels a shift at it. Its parameters
    // must go, or those below 900 would be decoded as data. A step past the end just ends the
    // loop.
    for (std::size_t i = 0; i < words.size() && words[i] != kMacroBlock; i += 1 + eciParameterCount(words[i]))
        kept.push_back(words[i]);
    return kept;
}

// Holds a lasting submode and the one for the next value. Codewords 27 and 59 split into 0, 27, 1
// and 29: A, a latch to Lower, b, and a shift that nothing follows, which gives "Ab".
class TextDecoder {
public:
    explicit TextDecoder(std::string& out) : out_(out) {}

    /** A value from 0 to 29. */
    void add(int value)
    {
        const bool shifted = next_ != latch_;
        // Resetting next_ before the value is looked at makes a shift last for one value. A latch
        // sets both fields again further down.
        const Submode submode = std::exchange(next_, latch_);
        const std::string_view characters = kCharacters[static_cast<std::size_t>(submode)];
        if (submode == Submode::Mixed && value == kPunctuationLatch)
            next_ = latch_ = Submode::Punctuation;
        else if (std::cmp_less(value, characters.size()))
            out_ += characters[value];
        else if (submode == Submode::Punctuation)
            next_ = latch_ = Submode::Alpha;
        else if (!shifted)
            change(value);
    }

    void addByte(int value)
    {
        // The byte uses up a pending shift. It is not written when that shift was to Alpha.
        if (next_ == latch_ || next_ == Submode::Punctuation)
            out_ += static_cast<char>(value);
        cancelShift();
    }

    void cancelShift() { next_ = latch_; }

private:
    enum class Submode { Alpha, Lower, Mixed, Punctuation };

    // Indexed by Submode, so the order must match the enumerators. Punctuation has 29 characters,
    // which leaves only 29 as its way back to Alpha; the others have 27 and leave 27 to 29 to
    // change().
    static constexpr std::string_view kCharacters[] = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
        "abcdefghijklmnopqrstuvwxyz ",
        "0123456789&\r\t,:#-.$/+%*=^\x7f ", // the DEL holds the place of kPunctuationLatch
        ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'",
    };
    static constexpr int kPunctuationLatch = 25;
    static constexpr int kLowerLatchOrAlphaShift = 27;
    static constexpr int kMixedOrAlphaLatch = 28;

    // Reached only from an unshifted Alpha, Lower or Mixed, with 27 to 29. Setting next_ alone is
    // a shift, setting both is a latch.
    void change(int value)
    {
        if (value == kLowerLatchOrAlphaShift && latch_ == Submode::Lower)
            next_ = Submode::Alpha;
        else if (value == kLowerLatchOrAlphaShift)
            next_ = latch_ = Submode::Lower;
        else if (value == kMixedOrAlphaLatch)
            next_ = latch_ = latch_ == Submode::Mixed ? Submode::Alpha : Submode::Mixed;
        else
            next_ = Submode::Punctuation;
    }

    std::string& out_;
    Submode latch_ = Submode::Alpha;
    /** Differs from the latched submode after a shift. */
    Submode next_ = Submode::Alpha;
};

void textCompaction(Words words, std::string& out)
{
    constexpr int kValues = 30;

    TextDecoder text(out);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (isData(words[i])) {
            text.add(words[i] / kValues);
            text.add(words[i] % kValues);
        } else if (words[i] == kByteShift && i + 1 < words.size()) {
            // Takes the next codeword as a byte even if it is 900 or more, so it is not split into
            // two values.
            text.addByte(words[++i]);
        } else if (eciParameterCount(words[i]) > 0) {
            // A shift before a designator only pads its codeword.
            text.cancelShift();
        }
    }
}

/** Five codewords hold six bytes. Unless all groups are whole, the last one to five codewords hold a byte each. */
void byteCompaction(Words data, bool wholeGroups, std::string& out)
{
    constexpr std::size_t kGroupWords = 5;
    constexpr int kGroupBytes = 6;

    // Without whole groups a sixth codeword must be there before five are taken. Ten codewords
    // thus give one group and five single bytes, 11 bytes in all.
    for (; data.size() >= (wholeGroups ? kGroupWords : kGroupWords + 1); data = data.subspan(kGroupWords)) {
        // Five base 900 digits can exceed 32 bits, and even the 48 bits written out; the casts
        // drop what lies above. Codewords 0, 0, 0, 1, 0 make 900, so the bytes 0, 0, 0, 0, 3, 132.
        std::uint64_t group = 0;
        for (const int word : data.first(kGroupWords))
            group = group * kBase + word;
        for (int i = kGroupBytes - 1; i >= 0; --i)
            out += static_cast<char>(group >> (8 * i));
    }
    for (const int word : data) {
        if (!wholeGroups && word <= UINT8_MAX)
            out += static_cast<char>(word);
    }
}

/** Up to 15 codewords are one number, whose leading decimal 1 preserves the zeros after it. */
void numericCompaction(Words data, std::string& out)
{
    constexpr std::size_t kGroupWords = 15;

    for (std::size_t first = 0; first < data.size(); first += kGroupWords) {
        std::string digits; // the least significant first
        // Long multiplication on decimal digits, as 15 codewords do not fit 64 bits. Each codeword
        // enters as the carry while the number so far is multiplied by 900. Codewords 1 and 100
        // make 1000, which is written as "000".
        for (int carry : data.subspan(first, std::min(kGroupWords, data.size() - first))) {
            for (char& digit : digits) {
                carry += (digit - '0') * kBase;
                digit = static_cast<char>('0' + carry % 10);
                carry /= 10;
            }
            for (; carry > 0; carry /= 10)
                digits += static_cast<char>('0' + carry % 10);
        }
        // A group of zeros alone leaves no digits, and then there is no leading one to skip.
        if (!digits.empty())
            out.append(digits.rbegin() + 1, digits.rend());
    }
}

/** Decodes up to the next change of mode, and returns what is left. */
Words decodeSegment(Words words, std::string& out)
{
    // Needs at least one word. It takes a latch, or else a text stretch that holds the first word,
    // so the caller's loop always moves on.
    const int mode = isLatch(words.front()) ? words.front() : kTextLatch;
    words = words.subspan(isLatch(words.front()) ? 1 : 0);
    const Words segment(words.begin(), std::ranges::find_if(words, mode == kTextLatch ? isLatch : endsBytesOrDigits));

    if (mode == kTextLatch) {
        textCompaction(segment, out);
    } else {
        std::vector<int> data;
        // Control words within bytes or digits are dropped before grouping, so they do not shift
        // the groups of five or 15.
        std::ranges::copy_if(segment, std::back_inserter(data), isData);
        if (mode == kNumericLatch)
            numericCompaction(data, out);
        else
            byteCompaction(data, mode == kWholeGroupsByteLatch, out);
    }
    return words.subspan(segment.size());
}

} // namespace

std::string PDF_decode(std::span<const int> codewords)
{
    // A count below 1 must be turned away, as the subtraction below would wrap to a huge length.
    // The count includes itself, so 1 means an empty message.
    if (codewords.empty() || codewords.front() < 1 || std::cmp_greater(codewords.front(), codewords.size()))
        return {};

    const std::vector<int> words = messageWords(codewords.subspan(1, codewords.front() - 1));
    std::string out;
    for (Words rest = words; !rest.empty();)
        rest = decodeSegment(rest, out);
    return out;
}

} // namespace skaldo::pdf417
