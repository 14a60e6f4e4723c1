/*
 * Turns a line of text into a command, and checks the numbers and switch words that its arguments
 * may hold. Each parsing step cuts a piece off the front of a shared `rest` view, so the steps
 * must run in the order of the line: header, GET or SET, name, arguments. parseSKCC tries one
 * frame start after another until a command parses, so a false start earlier in the line does not
 * hide it.
 */
#include "camera_reader/protocol/command_line.h"

#include <charconv>

namespace skaldo {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kLineBreaks = "\n\v\f\r";

std::string upperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// These take something from the front of `rest`, and return it.

std::string_view takeFirst(std::string_view& rest, std::size_t count)
{
    // A count of npos, which the find functions give when nothing matches, takes all that is left.
    // remove_prefix must not go past the end, hence the size really taken.
    const std::string_view taken = rest.substr(0, count);
    rest.remove_prefix(taken.size());
    return taken;
}

std::string_view takeRun(std::string_view& rest, std::string_view members)
{
    return takeFirst(rest, rest.find_first_not_of(members));
}

std::string_view takeUpTo(std::string_view& rest, std::string_view stops)
{
    return takeFirst(rest, rest.find_first_of(stops));
}

bool take(std::string_view& rest, char expected)
{
    return rest.starts_with(expected) && !takeFirst(rest, 1).empty();
}

bool takeHeader(std::string_view& rest, CameraSKCCParsed& command)
{
    // For `0:7;12>` the 0 is dropped, the id is 7 and the extra header is 12. An id that is empty
    // or too large for an int becomes kAbsent, but an empty extra header rejects the command.
    takeRun(rest, kDigits);
    if (take(rest, ':'))
        command.commandId = validInt(takeRun(rest, kDigits)).value_or(kAbsent);
    if (take(rest, ';')) {
        command.commandExtraHeader = takeRun(rest, kDigits);
        if (command.commandExtraHeader.empty())
            return false;
        // The text that a session may add for hardware readers means nothing here.
        if (take(rest, ';'))
            takeUpTo(rest, ">");
    }
    return take(rest, '>');
}

/** With nothing after it, GET or SET is the command's name. */
CommandType takeType(std::string_view& rest)
{
    // A copy of the view, so that `rest` is untouched when the word turns out to be the name
    // itself.
    std::string_view after = rest;
    const std::string word = upperCase(takeUpTo(after, kWhiteSpace));
    takeRun(after, kWhiteSpace);
    if (after.empty() || (word != "GET" && word != "SET"))
        return CommandType::None;
    rest = after;
    return word == "GET" ? CommandType::Get : CommandType::Set;
}

void splitName(CameraSKCCParsed& command)
{
    // `SYMBOL.QR.X` gives SYMBOL and QR, and the third part stays in skccString only. Without a
    // dot the category is empty.
    std::string_view rest = command.skccString;
    const std::string_view first = takeUpTo(rest, ".");
    const bool hasCategory = take(rest, '.');
    command.commandCategory = hasCategory ? first : "";
    command.commandString = hasCategory ? takeUpTo(rest, ".") : first;
}

std::vector<std::string> splitArguments(std::string_view text)
{
    // Blanks at the end go first, so that ends_with can find a closing quote. If there is nothing
    // but blanks, npos + 1 is 0 and no argument results.
    text = text.substr(0, text.find_last_not_of(kBlanks) + 1);
    if (text.starts_with('"') && text.ends_with('"'))
        return {std::string(text)};

    std::vector<std::string> arguments;
    while (!text.empty()) {
        arguments.emplace_back(takeUpTo(text, kBlanks));
        takeRun(text, kBlanks);
    }
    return arguments;
}

std::optional<CameraSKCCParsed> parseAfterFrameStart(std::string_view rest)
{
    CameraSKCCParsed command;
    if (!takeHeader(rest, command))
        return std::nullopt;

    command.commandType = takeType(rest);
    command.skccString = upperCase(takeUpTo(rest, kWhiteSpace));
    if (command.skccString.empty())
        return std::nullopt;

    splitName(command);
    takeRun(rest, kWhiteSpace);
    command.commandArguments = splitArguments(takeUpTo(rest, kLineBreaks));
    return command;
}

} // namespace

std::optional<CameraSKCCParsed> CameraSKCCParsed::parseSKCC(std::string_view line)
{
    for (auto at = line.find(kFrameStart); at != std::string_view::npos; at = line.find(kFrameStart, at + 1)) {
        if (auto command = parseAfterFrameStart(line.substr(at + kFrameStart.size())))
            return command;
    }
    return std::nullopt;
}

std::optional<int> validInt(std::string_view text, IntRange range)
{
    // from_chars would accept `-5`, and would read `12x` as 12 without an error, so both are
    // turned away here. Empty text gets past this test but fails in from_chars, as does a number
    // too large for an int.
    if (text.find_first_not_of(kDigits) != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    const bool fits = std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
    return fits && range.contains(value) ? std::optional(value) : std::nullopt;
}

bool isArgumentON(std::string_view text)
{
    return upperCase(text) == onOffText(true);
}

bool isArgumentOFF(std::string_view text)
{
    return upperCase(text) == onOffText(false);
}

} // namespace skaldo
