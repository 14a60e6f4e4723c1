/*
 * Gives a test a directory of its own under the system's temporary path, and removes it with its
 * contents when the object goes out of scope.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skaldo::test {

class ScratchDirectory {
public:
    ScratchDirectory()
    {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
        std::string pattern = std::filesystem::temp_directory_path() / "skaldo-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary directory");
        path_ = pattern;
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path_); }

    // A copy would remove the same directory a second time, possibly while the other object still
    // uses it.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(std::string_view name, std::string_view content) const
    {
        // The temporary stream is closed at the end of this statement, so the content is written
        // out before the caller gets the path.
        std::ofstream(path_ / name, std::ios::binary) << content;
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

} // namespace skaldo::test
