#include "camera/aimer/expiring_cache.h"

#include <skaldo/clock.h>
#include <skaldo/user_defaults.h>

#include <fmt/core.h>

#include <charconv>

namespace skaldo::kr7 {
namespace {

template <typename Number>
std::optional<Number> leadingNumber(std::string_view text)
{
    Number number{};
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

} // namespace

void cacheString(std::string_view text, std::string_view key, std::chrono::seconds lifetime)
{
    const auto expiry = std::chrono::floor<std::chrono::seconds>(wallNow().time_since_epoch()) + lifetime;
    UserDefaults::standard().set(key, fmt::format("{}|{}", text, expiry.count()));
}

void cacheInt(int value, std::string_view key, std::chrono::seconds lifetime)
{
    cacheString(std::to_string(value), key, lifetime);
}

std::optional<std::string> getCachedString(std::string_view key)
{
    const std::string entry = UserDefaults::standard().string(key).value_or("");
    const std::size_t separator = entry.find('|');
    if (separator == std::string::npos)
        return std::nullopt;

    const auto expiry = leadingNumber<std::int64_t>(std::string_view(entry).substr(separator + 1));
    if (!expiry || Seconds(*expiry) < wallNow().time_since_epoch())
        return std::nullopt;
    return entry.substr(0, separator);
}

std::optional<int> getCachedInt(std::string_view key)
{
    return leadingNumber<int>(getCachedString(key).value_or(""));
}

} // namespace skaldo::kr7
