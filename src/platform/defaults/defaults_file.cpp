#include "platform/defaults/defaults_file.h"

#include "platform/defaults/defaults_format.h"
#include "platform/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace skaldo {
namespace {

namespace fs = std::filesystem;

/** Repeats a system call that a signal interrupts, and throws std::system_error if it fails. */
template <typename Call>
auto checked(Call call)
{
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    if (result < 0)
        throw std::system_error(errno, std::generic_category());
    return result;
}

class OpenFile {
public:
    OpenFile(const fs::path& path, int flags)
        : descriptor_(checked([&] { return open(path.c_str(), flags | O_CLOEXEC, S_IRUSR | S_IWUSR); }))
    {
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile()
    {
        // Closing alone would leave a lock to a child that the host has forked meanwhile.
        flock(descriptor_, LOCK_UN);
        close(descriptor_);
    }

    void lock() const
    {
        checked([&] { return flock(descriptor_, LOCK_EX); });
    }

    std::string readAll() const
    {
        constexpr std::size_t kChunkSize = 4096;
        std::array<char, kChunkSize> chunk{};
        std::string contents;
        while (const auto count = checked([&] { return read(descriptor_, chunk.data(), chunk.size()); }))
            contents.append(chunk.data(), count);
        return contents;
    }

    void writeToDisk(std::string_view contents) const
    {
        while (!contents.empty())
            contents.remove_prefix(checked([&] { return write(descriptor_, contents.data(), contents.size()); }));
        checked([&] { return fdatasync(descriptor_); });
    }

private:
    int descriptor_;
};

/** Throws for a file that is there but cannot be read, which must not be taken for empty and then overwritten. */
DefaultsTable load(const fs::path& file)
{
    if (!fs::exists(file))
        return {};
    if (auto table = parseDefaults(OpenFile(file, O_RDONLY).readAll()))
        return std::move(*table);
    logMessage("The user defaults in {} are damaged and read as empty", file.string());
    return {};
}

fs::path draftOf(const fs::path& file)
{
    return fs::path(file) += ".new";
}

} // namespace

DefaultsTable readDefaults(const fs::path& file)
{
    try {
        return load(file);
    } catch (const std::system_error& failure) {
        logMessage("The user defaults in {} cannot be read: {}", file.string(), failure.code().message());
        return {};
    }
}

bool updateDefaults(const fs::path& file, const std::function<void(DefaultsTable&)>& change)
{
    try {
        // The lock is on the folder, because the file itself is replaced.
        const OpenFile folder(file.parent_path(), O_RDONLY | O_DIRECTORY);
        folder.lock();

        const auto before = load(file);
        auto after = before;
        change(after);
        if (after != before) {
            OpenFile(draftOf(file), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW).writeToDisk(formatDefaults(after));
            fs::rename(draftOf(file), file);
        }
        return true;
    } catch (const std::system_error& failure) {
        logMessage("The user defaults in {} cannot be written: {}", file.string(), failure.code().message());
        return false;
    }
}

} // namespace skaldo
