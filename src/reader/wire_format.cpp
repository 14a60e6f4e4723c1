#include "reader/wire_format.h"

#include <skaldo/reader_types.h>

#include <fmt/format.h>

#include <algorithm>

namespace skaldo {
namespace {

struct Escape {
    char letter;
    char byte;
};

constexpr Escape kEscapes[] = {{'"', '"'}, {'|', '|'}, {'\\', '\\'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}};

bool isOneAsciiLine(std::string_view text)
{
    constexpr unsigned char kLastAscii = 0x7f;
    return std::ranges::all_of(text, [](unsigned char c) { return c <= kLastAscii && c != '\r' && c != '\n'; });
}

} // namespace

bool statusAlwaysHasTail(std::int32_t status)
{
    switch (status) {
    case kStatusXmlResult:
    case kStatusXmlStatistics:
    case kStatusImage:
    case kStatusImageGraphics:
    case kStatusIgnoredData:
    case kStatusEvent: return true;
    default: return false;
    }
}

std::string_view errorTextOfStatus(std::int32_t status)
{
    switch (status) {
    case kStatusSuccess: return {};
    case kStatusTimeout: return "Timeout";
    case kStatusInvalidCommand: return "Invalid Command";
    case kStatusInvalidParameter: return "Invalid Parameter";
    case kStatusIncorrectChecksum: return "Incorrect Checksum";
    case kStatusParameterRejected: return "Parameter Rejected";
    case kStatusSystemOffline: return "System Offline";
    default: return "Unknown error";
    }
}

std::string requestLine(std::int32_t commandId, std::string_view extraHeader, std::string_view command)
{
    return fmt::format("||0:{};1{}{}>{}\r\n", commandId, extraHeader.empty() ? "" : ";", extraHeader, command);
}

std::optional<std::string> loginPreamble(std::string_view username, std::string_view password)
{
    if (!isOneAsciiLine(username) || !isOneAsciiLine(password))
        return std::nullopt;
    return fmt::format("{}\r\n{}\r\n||;1>SET DATA.RESULT-TYPE 0\r\n", username, password);
}

std::string escapePayload(std::string_view payload)
{
    std::string escaped;
    escaped.reserve(payload.size());
    for (const char byte : payload) {
        const auto* escape = std::ranges::find(kEscapes, byte, &Escape::byte);
        if (escape == std::end(kEscapes))
            escaped += byte;
        else
            escaped += {'\\', escape->letter};
    }
    return escaped;
}

std::optional<char> unescapedByte(char letter)
{
    const auto* escape = std::ranges::find(kEscapes, letter, &Escape::letter);
    return escape == std::end(kEscapes) ? std::nullopt : std::optional(escape->byte);
}

} // namespace skaldo
