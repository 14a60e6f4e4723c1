#include "platform/defaults/defaults_format.h"

#include "platform/bytes.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>

namespace skaldo {
namespace {

using Value = UserDefaults::Value;

constexpr std::string_view kHeader = "skaldo defaults 1\n";
constexpr std::string_view kFooter = "end\n";
constexpr std::string_view kPlainCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-_";

template <typename Number, typename... Base>
std::optional<Number> parseWhole(std::string_view text, Base... base)
{
    Number number{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number, base...);
    return result.ec == std::errc() && result.ptr == end ? std::optional(number) : std::nullopt;
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    constexpr int kHexadecimal = 16;
    constexpr std::size_t kDigits = 2;

    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        const auto byte = parseWhole<std::uint8_t>(text.substr(i + 1, kDigits), kHexadecimal);
        i += kDigits;
        if (!byte || i >= text.size())
            return std::nullopt;
        decoded += static_cast<char>(*byte);
    }
    return decoded;
}

struct TypeAndText {
    using Result = std::pair<std::string_view, std::string>;

    Result operator()(bool value) const { return {"boolean", value ? "true" : "false"}; }
    Result operator()(std::int64_t value) const { return {"integer", fmt::format("{}", value)}; }
    Result operator()(double value) const { return {"real", fmt::format("{}", value)}; }
    Result operator()(const std::string& value) const { return {"string", percentEncoded(value)}; }
    Result operator()(const UserDefaults::Data& value) const { return {"data", percentEncoded(asChars(value))}; }
};

std::optional<Value> parseValue(std::string_view type, std::string_view text)
{
    if (type == "boolean" && (text == "true" || text == "false"))
        return text == "true";
    if (type == "integer")
        return parseWhole<std::int64_t>(text);
    if (type == "real")
        return parseWhole<double>(text);

    const auto bytes = percentDecoded(text);
    if (bytes && type == "string")
        return *bytes;
    if (bytes && type == "data")
        return UserDefaults::Data(bytes->begin(), bytes->end());
    return std::nullopt;
}

/** Removes and returns the text up to the separator, and removes that too. */
std::string_view takeField(std::string_view& text, char separator)
{
    const auto field = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(field.size() + 1, text.size()));
    return field;
}

} // namespace

std::string percentEncoded(std::string_view text)
{
    std::string encoded;
    for (const char character : text) {
        if (kPlainCharacters.find(character) != std::string_view::npos)
            encoded += character;
        else
            encoded += fmt::format("%{:02X}", static_cast<std::uint8_t>(character));
    }
    return encoded;
}

std::string formatDefaults(const DefaultsTable& table)
{
    std::string text(kHeader);
    for (const auto& [key, value] : table) {
        const auto [type, valueText] = std::visit(TypeAndText(), value);
        text += fmt::format("{} {} {}\n", type, percentEncoded(key), valueText);
    }
    return text += kFooter;
}

std::optional<DefaultsTable> parseDefaults(std::string_view text)
{
    if (!text.starts_with(kHeader))
        return std::nullopt;
    text.remove_prefix(kHeader.size());

    DefaultsTable table;
    while (text != kFooter) {
        auto line = takeField(text, '\n');
        const auto type = takeField(line, ' ');
        const auto key = percentDecoded(takeField(line, ' '));
        const auto value = parseValue(type, line);
        if (!key || !value)
            return std::nullopt;
        table.insert_or_assign(*key, *value);
    }
    return table;
}

} // namespace skaldo
