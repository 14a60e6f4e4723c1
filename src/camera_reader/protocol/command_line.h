#pragma once

#include "reader/wire_format.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo {

enum class CommandType { None, Get, Set };

/** One command line, taken apart. */
struct CameraSKCCParsed {
    /** Takes a line without its CR LF. None if it holds no frame header followed by a name. */
    static std::optional<CameraSKCCParsed> parseSKCC(std::string_view line);

    int commandId = kAbsent;
    /** The digits after the header's first semicolon. */
    std::string commandExtraHeader;
    CommandType commandType = CommandType::None;
    /** The whole name in upper case, such as SYMBOL.QR; the next two are its parts. */
    std::string skccString;
    std::string commandCategory;
    std::string commandString;
    /** Split at blanks, unless the whole text is in double quotes: then it is one argument, quotes included. */
    std::vector<std::string> commandArguments;
};

/** Both ends count. */
struct IntRange {
    int min = 0;
    int max = std::numeric_limits<int>::max();

    constexpr bool contains(long long value) const { return value >= min && value <= max; }
};

/** None unless the text is decimal digits only, and their number lies in the range. */
std::optional<int> validInt(std::string_view text, IntRange range = {});

bool isArgumentON(std::string_view text);
bool isArgumentOFF(std::string_view text);

inline bool isSwitchArgument(std::string_view text)
{
    return isArgumentON(text) || isArgumentOFF(text);
}

constexpr std::string_view onOffText(bool on)
{
    return on ? "ON" : "OFF";
}

} // namespace skaldo
