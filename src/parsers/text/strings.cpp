/*
 * Provides the text helpers that the parsers share: checked runs and numbers, splitting and
 * trimming, conversion to UTF-8, and a small ordered map. Most build on slice, which makes a start
 * past the end harmless. Functions that return views do not copy, so the caller must keep the
 * underlying text alive.
 */
#include "parsers/text/strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace skaldo::inline parsing {
namespace {

constexpr unsigned kContinuationMark = 0x80;
constexpr unsigned kContinuationBits = 6;
constexpr unsigned kContinuationMask = 0x3F;
constexpr unsigned kTwoByteMark = 0xC0;

/** The ranges of a sequence's first two bytes rule out overlong forms, surrogates and values past U+10FFFF. */
struct Utf8Form {
    std::uint8_t firstMin, firstMax, secondMin, secondMax;
    std::size_t length;
};

// The first-byte ranges do not overlap, so at most one row fits. The bytes E0 80 80, an overlong
// form, fail because after E0 the second byte must be at least A0.
constexpr Utf8Form kUtf8Forms[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3},
    {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

bool isContinuation(char c)
{
    return (static_cast<std::uint8_t>(c) & ~kContinuationMask) == kContinuationMark;
}

/** The length of the UTF-8 sequence that the bytes begin with; 0 when they begin with none. */
std::size_t sequenceLength(std::string_view bytes)
{
    // Needs at least one byte; the loop in isUtf8 sees to that.
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    if (first < kContinuationMark)
        return 1;

    for (const Utf8Form& form : kUtf8Forms) {
        // hasRun also fails when the text is too short, so bytes[1] exists after this test.
        if (first < form.firstMin || first > form.firstMax || !hasRun(bytes, 1, form.length - 1, isContinuation))
            continue;
        const auto second = static_cast<std::uint8_t>(bytes[1]);
        return second >= form.secondMin && second <= form.secondMax ? form.length : 0;
    }
    return 0;
}

bool isUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t length = sequenceLength(bytes);
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

} // namespace

bool hasRun(std::string_view text, std::size_t from, std::size_t count, bool (*isOfClass)(char))
{
    const std::string_view run = slice(text, from, count);
    // slice shortens a run that reaches past the end, so the size must be compared too. A count of
    // 0 is true for any text.
    return run.size() == count && std::ranges::all_of(run, isOfClass);
}

std::optional<int> numberAt(std::string_view text, std::size_t from, std::size_t count)
{
    // An empty run would pass hasRun, so a count of 0 is refused separately.
    if (count == 0 || !hasRun(text, from, count, isDigit))
        return std::nullopt;

    int number = 0;
    // The error result can be ignored: all characters are digits, and 9 of them, at most
    // 999999999, fit an int.
    std::from_chars(text.data() + from, text.data() + from + count, number);
    return number;
}

std::string_view trimBlanks(std::string_view text)
{
    // If there are only spaces, slice gives an empty text, and below npos + 1 wraps to 0, so the
    // result is empty too.
    text = slice(text, text.find_first_not_of(' '));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    // "a,,b" split at ',' gives "a", "" and "b"; the piece after the last separator is added below
    // the loop, even when empty.
    for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::string toUtf8(std::string_view bytes)
{
    // The choice is made for the whole text: a single invalid byte makes every byte from 0x80 up,
    // even in valid sequences, count as Latin-1.
    if (isUtf8(bytes))
        return std::string(bytes);

    std::string text;
    for (const char c : bytes) {
        const auto code = static_cast<std::uint8_t>(c);
        if (code < kContinuationMark) {
            text += c;
        } else {
            // A Latin-1 byte is its own code point and needs two bytes: 0xE9 becomes 0xC0 | 3 =
            // 0xC3 and 0x80 | 0x29 = 0xA9.
            text += static_cast<char>(kTwoByteMark | (code >> kContinuationBits));
            text += static_cast<char>(kContinuationMark | (code & kContinuationMask));
        }
    }
    return text;
}

std::string tqs_substring(std::string_view text, std::size_t from, std::size_t to)
{
    // Both ends count, so 2 to 4 takes three characters. Testing the order first keeps the
    // unsigned difference from wrapping.
    return std::string(from <= to ? slice(text, from, to - from + 1) : std::string_view());
}

std::int64_t tqs_substringToInt(std::string_view text, std::size_t from, std::size_t to, int base)
{
    // strtoll needs the NUL-terminated copy. It gives 0 when no number can be read and the nearest
    // limit on overflow.
    return std::strtoll(tqs_substring(text, from, to).c_str(), nullptr, base);
}

void tqs_concatStringHex(std::string& text, std::uint32_t value)
{
    text += fmt::format("{:X}", value);
}

void tqs_concatStringInt(std::string& text, std::int32_t value)
{
    text += std::to_string(value);
}

std::optional<std::string_view> tqsh_getValue(const TQStringHash& map, std::string_view key)
{
    const auto entry = std::ranges::find(map.entries, key, &TQStringHash::Entry::key);
    if (entry == map.entries.end())
        return std::nullopt;
    // The view points into the entry, so it is valid only until the map is changed or destroyed.
    return entry->value;
}

void tqsh_setValueForKey(TQStringHash& map, std::string_view value, std::string_view key)
{
    // A linear search keeps keys unique. Setting a known key replaces its value and leaves its
    // place in the order.
    const auto entry = std::ranges::find(map.entries, key, &TQStringHash::Entry::key);
    if (entry == map.entries.end())
        map.entries.push_back({std::string(key), std::string(value)});
    else
        entry->value = value;
}

} // namespace skaldo::inline parsing
