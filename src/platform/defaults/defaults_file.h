#pragma once

#include <skaldo/user_defaults.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace skaldo {

using DefaultsTable = std::map<std::string, UserDefaults::Value, std::less<>>;

/** Empty if the file is missing, damaged or unreadable; the last two are logged. */
DefaultsTable readDefaults(const std::filesystem::path& file);

/** Reads, changes and replaces the file as one step, against other threads and processes too. Logs a failure. */
bool updateDefaults(const std::filesystem::path& file, const std::function<void(DefaultsTable&)>& change);

} // namespace skaldo
