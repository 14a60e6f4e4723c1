#pragma once

#include <skaldo/user_defaults.h>

#include <optional>
#include <string>
#include <string_view>

// The suite of user defaults through which settings outlive a reader, if the host has switched sharing on.
namespace skaldo {

/** None while sharing is off. */
std::optional<UserDefaults> sharedCache();

/** The key of a setting in the suite. */
std::string sharedKey(std::string_view name);

// These do nothing while sharing is off.

void saveToSharedCache(std::string_view name, UserDefaults::Value value);
void clearSharedCache();

/** The engine flags that have no command: an application sets them in the engine itself. */
void loadTQFlagsFromSharedCache();
void saveTQFlagsToSharedCache();

} // namespace skaldo
