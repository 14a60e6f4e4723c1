#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace skaldo::test {

/** Points all of the library's folders, and so the user defaults, into a fresh folder that goes when this does. */
class TemporaryFolders {
public:
    TemporaryFolders();
    TemporaryFolders(const TemporaryFolders&) = delete;
    TemporaryFolders& operator=(const TemporaryFolders&) = delete;
    ~TemporaryFolders();

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

/** Empty if the file cannot be read. */
std::string fileContents(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view contents);

} // namespace skaldo::test
