/*
 * Puts a one-week lifetime and a process-wide flag in front of the kr7 cache, so that entries from
 * an earlier run stay hidden until this process writes one.
 */
#include "camera_reader/aimer/aimer_cache.h"

#include "camera/aimer/command_results.h"
#include "camera/aimer/expiring_cache.h"

namespace skaldo {
namespace {

constexpr std::chrono::weeks kLifetime{1};

constinit AimerHistory history;

} // namespace

AimerHistory& aimerHistory()
{
    return history;
}

void cacheString(std::string_view text, std::string_view key)
{
    // From here on, unexpired entries of earlier runs become readable too, not just this one.
    history.startedForAppSession = true;
    kr7::cacheString(text, key, kLifetime);
}

void cacheInt(int value, std::string_view key)
{
    history.startedForAppSession = true;
    kr7::cacheInt(value, key, kLifetime);
}

std::optional<std::string> getCachedString(std::string_view key)
{
    return history.startedForAppSession ? kr7::getCachedString(key) : std::nullopt;
}

int getCachedInt(std::string_view key)
{
    return history.startedForAppSession ? kr7::getCachedInt(key).value_or(kr7::kUnknown) : kr7::kUnknown;
}

} // namespace skaldo
