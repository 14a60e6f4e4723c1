#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Values that the standard user defaults keep for a time, as "value|expiry" with the expiry in seconds since 1970.
namespace skaldo::kr7 {

/** A text that holds "|" cannot be read back. */
void cacheString(std::string_view text, std::string_view key, std::chrono::seconds lifetime);
void cacheInt(int value, std::string_view key, std::chrono::seconds lifetime);

// These give none for an entry that is absent, malformed or stale.
std::optional<std::string> getCachedString(std::string_view key);
std::optional<int> getCachedInt(std::string_view key);

} // namespace skaldo::kr7
