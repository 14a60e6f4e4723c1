/**
 * Where the library keeps its files. By default these are folders named after the program, under the user's XDG base
 * directories.
 *
 * Any thread may call these functions; set a folder before the library first uses it. The folders stay the host's:
 * the library removes none. A folder that cannot be created shows as a failure to write the files in it.
 */
#pragma once

#include <skaldo/export.h>

#include <filesystem>

namespace skaldo {

enum class Folder {
    /** The file log. $XDG_CACHE_HOME/<program> */
    Caches,
    /** The good-read beep. $XDG_DATA_HOME/<program> */
    Documents,
    /** The standard user defaults. $XDG_CONFIG_HOME/<program> */
    Preferences,
    /** The suites of user defaults, which programs share. $XDG_CONFIG_HOME/skaldo */
    SharedPreferences,
};

/** The folder's path. It is created if it is missing. */
SKALDO_EXPORT std::filesystem::path folderPath(Folder folder);

/** An empty path brings the default back. */
SKALDO_EXPORT void setFolderPath(Folder folder, std::filesystem::path path);

} // namespace skaldo
