#include "support/platform/temporary_folders.h"

#include <skaldo/folders.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace skaldo::test {
namespace {

constexpr std::pair<Folder, const char*> kFolders[] = {
    {Folder::Caches, "caches"},
    {Folder::Documents, "documents"},
    {Folder::Preferences, "preferences"},
    {Folder::SharedPreferences, "shared"},
};

} // namespace

TemporaryFolders::TemporaryFolders()
{
    std::string path = std::filesystem::temp_directory_path() / "skaldo-test-XXXXXX";
    if (!mkdtemp(path.data()))
        throw std::system_error(errno, std::generic_category(), path);
    root_ = path;
    for (const auto& [folder, name] : kFolders)
        setFolderPath(folder, root_ / name);
}

TemporaryFolders::~TemporaryFolders()
{
    for (const auto& [folder, name] : kFolders)
        setFolderPath(folder, {});
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string fileContents(const std::filesystem::path& path)
{
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

void writeFile(const std::filesystem::path& path, std::string_view contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

} // namespace skaldo::test
