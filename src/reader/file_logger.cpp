#include "reader/file_logger.h"

#include "platform/host_services.h"
#include "platform/immortal.h"
#include "platform/log.h"

#include <skaldo/clock.h>
#include <skaldo/folders.h>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace skaldo {
namespace {

std::string stampedLine(std::string_view message)
{
    using namespace std::chrono;
    const WallTime now = wallNow();
    const auto second = floor<seconds>(now);
    return fmt::format("{:%Y-%m-%d %H:%M:%S}.{:03} {}\n", fmt::localtime(system_clock::to_time_t(second)),
                       duration_cast<milliseconds>(now - second).count(), message);
}

std::string startLine()
{
    return stampedLine(fmt::format("Log started, application version {}", bundleResources()->shortVersionString()));
}

} // namespace

class FileLogger::File {
public:
    explicit File(std::filesystem::path path) : path_(std::move(path)) {}

    void open(std::string_view firstLine)
    {
        stream_.reset(std::fopen(path_.c_str(), "ae"));
        if (stream_)
            append(firstLine);
        else
            logMessage("Error opening logfile: {}", std::generic_category().message(errno));
    }

    void append(std::string_view line)
    {
        if (!stream_)
            return;
        if (std::fwrite(line.data(), 1, line.size(), stream_.get()) != line.size() || std::fflush(stream_.get()) != 0 ||
            fsync(fileno(stream_.get())) != 0)
            logMessage("Error writing logfile: {}", std::generic_category().message(errno));
    }

    void replace(std::string_view firstLine)
    {
        std::error_code error;
        std::filesystem::remove(path_, error);
        if (error)
            logMessage("Error removing logfile: {}", error.message());
        else
            open(firstLine);
    }

private:
    const std::filesystem::path path_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_{nullptr, std::fclose};
};

QSKFileLogger& QSKFileLogger::sharedInstance()
{
    return immortal<FileLogger>();
}

FileLogger::FileLogger() : path_(folderPath(Folder::Caches) / "applog.txt"), file_(std::make_shared<File>(path_))
{
    queue_.async([file = file_, line = startLine()] { file->open(line); });
}

void FileLogger::log(std::string_view message)
{
    logMessage("FILELOG {}", message);
    queue_.async([file = file_, line = stampedLine(message)] { file->append(line); });
}

void FileLogger::resetLogFile()
{
    queue_.async([file = file_, line = startLine()] { file->replace(line); });
}

} // namespace skaldo
