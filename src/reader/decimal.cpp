#include "reader/decimal.h"

#include <algorithm>
#include <charconv>

namespace skaldo {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n";

/** Leaves in `text` what follows the number. */
std::optional<std::int32_t> takeInteger(std::string_view& text)
{
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
    if (text.starts_with('+'))
        text.remove_prefix(1);

    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return error == std::errc() ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<std::int32_t> leadingInteger(std::string_view text)
{
    return takeInteger(text);
}

std::optional<std::int32_t> wholeInteger(std::string_view text)
{
    const auto value = takeInteger(text);
    return text.find_first_not_of(kWhiteSpace) == std::string_view::npos ? value : std::nullopt;
}

} // namespace skaldo
