/*
 * Turns the data bits of a symbol into text with a small state machine. Each code is read in the
 * current mode and either looked up in that mode's character table or, if kControlCodes lists it,
 * changes the mode or starts a run of bytes or a flag. All helpers draw on the same BitReader, so
 * each must consume exactly its own bits for the next code to line up. Running out of bits ends
 * the text normally, and only the reserved flag makes it invalid.
 */
#include "engine/aztec/text.h"

#include "engine/code_result.h"

#include <algorithm>
#include <string_view>

namespace skaldo::aztec {
namespace {

enum class Mode { Upper, Lower, Mixed, Punctuation, Digit };
enum class Action { Latch, Shift, BinaryShift, Flag };

struct ControlCode {
    Mode mode;
    int code;
    Action action;
    // Only latches and shifts use the target, so byte runs and flags leave it at their own mode.
    Mode target = mode;
};

using enum Mode;
using enum Action;

constexpr ControlCode kControlCodes[] = {
    {Upper, 0, Shift, Punctuation}, {Upper, 28, Latch, Lower},       {Upper, 29, Latch, Mixed},
    {Upper, 30, Latch, Digit},      {Upper, 31, BinaryShift},        {Lower, 0, Shift, Punctuation},
    {Lower, 28, Shift, Upper},      {Lower, 29, Latch, Mixed},       {Lower, 30, Latch, Digit},
    {Lower, 31, BinaryShift},       {Mixed, 0, Shift, Punctuation},  {Mixed, 28, Latch, Lower},
    {Mixed, 29, Latch, Upper},      {Mixed, 30, Latch, Punctuation}, {Mixed, 31, BinaryShift},
    {Punctuation, 0, Flag},         {Punctuation, 31, Latch, Upper}, {Digit, 0, Shift, Punctuation},
    {Digit, 14, Latch, Upper},      {Digit, 15, Shift, Upper},
};

// All other codes, from 1 on.
constexpr std::string_view UPPER_TABLE = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view LOWER_TABLE = " abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view MIXED_TABLE = " \1\2\3\4\5\6\a\b\t\n\v\f\r\x1b\x1c\x1d\x1e\x1f@\\^_`|~\x7f";
constexpr std::string_view DIGIT_TABLE = " 0123456789,.";
constexpr std::string_view PUNCT_TABLE[] = {"\r", "\r\n", ". ", ", ", ": ", "!", "\"", "#", "$", "%",
                                            "&",  "'",    "(",  ")",  "*",  "+", ",",  "-", ".", "/",
                                            ":",  ";",    "<",  "=",  ">",  "?", "[",  "]", "{", "}"};

constexpr int kCodeBits = 5;
constexpr int kDigitBits = 4;

// The code must not be a control code of the mode, so findControl is asked first. That rules out 0
// in the modes with a shift or flag there, and the tables start at code 1: Upper 2 is at index 1,
// an A.
std::string_view textOf(Mode mode, int code)
{
    switch (mode) {
    case Upper: return UPPER_TABLE.substr(code - 1, 1);
    case Lower: return LOWER_TABLE.substr(code - 1, 1);
    case Mixed: return MIXED_TABLE.substr(code - 1, 1);
    case Digit: return DIGIT_TABLE.substr(code - 1, 1);
    default: return PUNCT_TABLE[code - 1];
    }
}

const ControlCode* findControl(Mode mode, int code)
{
    const auto* control =
        std::ranges::find_if(kControlCodes, [&](const ControlCode& c) { return c.mode == mode && c.code == code; });
    return control != std::end(kControlCodes) ? control : nullptr;
}

enum class Progress { More, End, Invalid };

Progress readBytes(BitReader& reader, std::string& text)
{
    constexpr int kLengthBits = 5;
    constexpr int kLongLengthBits = 11;
    constexpr int kLongLengthBase = 31;
    constexpr int kByteBits = 8;

    auto count = reader.read(kLengthBits);
    // A short length covers 1 to 31 bytes. Zero announces an 11-bit length counted from 31, so a
    // stored 1 means 32 bytes. If the bits have run out, count is empty, which does not equal 0,
    // and the check below ends the text.
    if (count == 0) {
        count = reader.read(kLongLengthBits);
        if (count)
            *count += kLongLengthBase;
    }
    if (!count)
        return Progress::End;

    for (int i = 0; i < *count; ++i) {
        const auto byte = reader.read(kByteBits);
        // The bytes already appended stay in the text.
        if (!byte)
            return Progress::End;
        text += static_cast<char>(*byte);
    }
    return Progress::More;
}

/** A flag of 0 is FNC1, and any other the number of digits of an ECI. */
Progress readFlag(BitReader& reader, std::string& text)
{
    constexpr int kFlagBits = 3;
    constexpr int kReservedFlag = 7;

    const auto flag = reader.read(kFlagBits);
    if (flag == kReservedFlag)
        return Progress::Invalid;
    // At the very start FNC1 adds nothing to the text; later it becomes a separator.
    if (flag == 0 && !text.empty())
        text += kGroupSeparator;
    // A flag of 0 skips no bits, and a flag of 3 skips the 12 bits of its three digits.
    return flag && reader.skip(*flag * kDigitBits) ? Progress::More : Progress::End;
}

} // namespace

// As an example, 00010 11100 00010 gives "Aa": Upper 2 is A, 28 latches Lower, and Lower 2 is a.
std::optional<std::string> decodeText(const BitArray& bits)
{
    BitReader reader(bits);
    std::string text;
    Mode latched = Upper;
    // The mode for the coming code. It differs from latched only straight after a shift.
    Mode next = latched;
    Progress progress = Progress::More;
    while (progress == Progress::More) {
        const Mode mode = next;
        const bool shifted = mode != latched;
        const auto code = reader.read(mode == Digit ? kDigitBits : kCodeBits);
        if (!code)
            break;

        // Falling back before the code is handled is what limits a shift to a single code.
        next = latched;
        const ControlCode* control = findControl(mode, *code);
        if (!control) {
            text += textOf(mode, *code);
        } else if (control->action == BinaryShift) {
            // The bytes end in the mode that they were called from, even when that was only shifted to.
            next = latched = mode;
            progress = readBytes(reader, text);
        } else if (control->action == Flag) {
            progress = readFlag(reader, text);
        } else if (!shifted) {
            // A latch or shift met in a shifted mode is consumed without effect: in Lower, 28 and
            // then 29 ends up in Lower again, not in Mixed.
            next = control->target;
            if (control->action == Latch)
                latched = next;
        }
    }
    // A reserved flag discards even the text read before it.
    if (progress == Progress::Invalid || text.empty())
        return std::nullopt;
    return text;
}

} // namespace skaldo::aztec
