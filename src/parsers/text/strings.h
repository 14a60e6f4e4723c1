#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo::inline parsing {

constexpr char kEndOfTransmission = '\x04';
constexpr char kGroupSeparator = '\x1d';
constexpr char kRecordSeparator = '\x1e';

// The classes of <cctype> follow the host's locale; data formats must not.
constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool isLetter(char c)
{
    return isUpper(c) || (c >= 'a' && c <= 'z');
}

constexpr bool isLetterOrDigit(char c)
{
    return isLetter(c) || isDigit(c);
}

constexpr bool isPrintable(char c)
{
    return c >= ' ' && c <= '~';
}

constexpr bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

constexpr bool contains(std::string_view text, char c)
{
    return text.find(c) != std::string_view::npos;
}

/** Like substr, but empty when `from` lies past the end. */
constexpr std::string_view slice(std::string_view text, std::size_t from, std::size_t count = std::string_view::npos)
{
    return from < text.size() ? text.substr(from, count) : std::string_view();
}

constexpr std::string_view untilNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

/** Whether the text holds `count` characters from `from` on, all of the given class. */
bool hasRun(std::string_view text, std::size_t from, std::size_t count, bool (*isOfClass)(char));

/** The decimal number in the `count` (at most 9) characters from `from` on; none unless all of them are digits. */
std::optional<int> numberAt(std::string_view text, std::size_t from, std::size_t count);

/** Without the spaces at both ends. Other white space stays. */
std::string_view trimBlanks(std::string_view text);

/** The pieces between the separators, empty ones included. There is always at least one. */
std::vector<std::string_view> split(std::string_view text, char separator);

/** The bytes themselves when they are valid UTF-8; otherwise what they mean in Latin-1. */
std::string toUtf8(std::string_view bytes);

/** The characters `from` to `to`, both included, as far as the text has them. */
std::string tqs_substring(std::string_view text, std::size_t from, std::size_t to);

/** What strtoll makes of tqs_substring(text, from, to). */
std::int64_t tqs_substringToInt(std::string_view text, std::size_t from, std::size_t to, int base);

/** Appends the value in upper-case hexadecimal digits. */
void tqs_concatStringHex(std::string& text, std::uint32_t value);

void tqs_concatStringInt(std::string& text, std::int32_t value);

using TQStringArray = std::vector<std::string>;

/** A small map that keeps its keys in the order in which they were first set. */
struct TQStringHash {
    struct Entry {
        std::string key;
        std::string value;
    };
    std::vector<Entry> entries;
};

std::optional<std::string_view> tqsh_getValue(const TQStringHash& map, std::string_view key);

void tqsh_setValueForKey(TQStringHash& map, std::string_view value, std::string_view key);

} // namespace skaldo::inline parsing
