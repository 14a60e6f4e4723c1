/*
 * Finds the folder for each purpose, preferring a path that the host has set over one derived from
 * the environment, and tries to create it on each request. The set paths lie in one map behind a
 * mutex, which setFolderPath writes and folderPath reads. An empty path in the map stands for no
 * choice, so setting one brings the default back.
 */
#include <skaldo/folders.h>

#include "platform/immortal.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

namespace skaldo {
namespace {

namespace fs = std::filesystem;

struct ChosenFolders {
    std::mutex mutex;
    std::map<Folder, fs::path> paths;
};

/** XDG has relative paths ignored. */
fs::path pathFromEnvironment(const char* variable)
{
    // Gives null if the program runs with raised privileges, such as setuid, so that the
    // environment then has no say in the paths.
    const char* value = secure_getenv(variable);
    return value && value[0] == '/' ? value : "";
}

fs::path homeFolder()
{
    if (auto home = pathFromEnvironment("HOME"); !home.empty())
        return home;

    constexpr std::size_t kEntrySize = 4096;
    std::array<char, kEntrySize> strings{};
    passwd entry{};
    passwd* found = nullptr;
    // `found` stays null if the user has no entry or if its strings do not fit into the buffer.
    // The root folder is the fallback then.
    getpwuid_r(geteuid(), &entry, strings.data(), strings.size(), &found);
    return found ? found->pw_dir : "/";
}

fs::path baseFolder(const char* variable, const char* underHome)
{
    const auto base = pathFromEnvironment(variable);
    return base.empty() ? homeFolder() / underHome : base;
}

fs::path defaultPath(Folder folder)
{
    const char* program = program_invocation_short_name;
    switch (folder) {
    case Folder::Caches: return baseFolder("XDG_CACHE_HOME", ".cache") / program;
    case Folder::Documents: return baseFolder("XDG_DATA_HOME", ".local/share") / program;
    case Folder::Preferences: return baseFolder("XDG_CONFIG_HOME", ".config") / program;
    case Folder::SharedPreferences: return baseFolder("XDG_CONFIG_HOME", ".config") / "skaldo";
    }
    return {};
}

} // namespace

fs::path folderPath(Folder folder)
{
    auto& chosen = immortal<ChosenFolders>();
    std::unique_lock lock(chosen.mutex);
    // Copied, so that the lock need not be held during the file system calls below. Asking for a
    // folder that was not set adds an empty path, which reads as no choice.
    auto path = chosen.paths[folder];
    lock.unlock();

    if (path.empty())
        path = defaultPath(folder);
    std::error_code ignored;
    // A failure is not reported here: the caller gets the path either way and notices when using
    // it.
    fs::create_directories(path, ignored);
    return path;
}

void setFolderPath(Folder folder, fs::path path)
{
    auto& chosen = immortal<ChosenFolders>();
    const std::lock_guard lock(chosen.mutex);
    chosen.paths[folder] = std::move(path);
}

} // namespace skaldo
