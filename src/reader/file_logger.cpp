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
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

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

class File {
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

    void append(std::string_view text)
    {
        if (stream_ && std::fwrite(text.data(), 1, text.size(), stream_.get()) != text.size())
            reportWriteError();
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

    void flushToDisk()
    {
        if (stream_ && (std::fflush(stream_.get()) != 0 || fsync(fileno(stream_.get())) != 0))
            reportWriteError();
    }

private:
    static void reportWriteError() { logMessage("Error writing logfile: {}", std::generic_category().message(errno)); }

    const std::filesystem::path path_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_{nullptr, std::fclose};
};

} // namespace

/**
 * Collects the file's work as it is asked for, and does all that waits in one go: lines that come in a burst are
 * written, flushed and synced together. Whoever writes holds the file for the whole of its batch, so batches keep their
 * order.
 */
class FileLogger::Writer {
public:
    enum class Kind { Open, Restart, Append };

    explicit Writer(std::filesystem::path path) : file_(std::move(path)) {}

    Next add(Kind kind, std::string text)
    {
        const std::lock_guard lock(waitingMutex_);
        const bool wasIdle = waiting_.empty();
        if (kind == Kind::Append && !wasIdle && waiting_.back().kind == Kind::Append)
            waiting_.back().text += text;
        else
            waiting_.push_back({kind, std::move(text)});
        if (writesAtOnce_)
            return Next::WriteNow;
        return wasIdle ? Next::AskTheQueue : Next::Nothing;
    }

    void writeWaiting()
    {
        const std::lock_guard fileLock(fileMutex_);
        std::vector<Step> steps;
        {
            const std::lock_guard lock(waitingMutex_);
            steps.swap(waiting_);
        }
        if (steps.empty())
            return;
        for (const Step& step : steps) {
            switch (step.kind) {
            case Kind::Open: file_.open(step.text); break;
            case Kind::Restart: file_.replace(step.text); break;
            case Kind::Append: file_.append(step.text); break;
            }
        }
        file_.flushToDisk();
    }

    void writeAtOnceFromNowOn()
    {
        {
            const std::lock_guard lock(waitingMutex_);
            writesAtOnce_ = true;
        }
        writeWaiting();
    }

private:
    struct Step {
        Kind kind;
        std::string text;
    };

    std::mutex fileMutex_;
    File file_;
    std::mutex waitingMutex_;
    std::vector<Step> waiting_;
    bool writesAtOnce_ = false;
};

QSKFileLogger& QSKFileLogger::sharedInstance()
{
    auto& logger = immortal<FileLogger>();
    // Registered once the logger is made, so it runs before the static objects made earlier go: the lines of their
    // destructors are then written as they come.
    [[maybe_unused]] static const bool writesAtExit =
        std::atexit([] { immortal<FileLogger>().writeEverythingAtOnce(); }) == 0;
    return logger;
}

FileLogger::FileLogger() : path_(folderPath(Folder::Caches) / "applog.txt"), writer_(std::make_shared<Writer>(path_))
{
    carryOut(writer_->add(Writer::Kind::Open, startLine()));
}

void FileLogger::log(std::string_view message)
{
    logMessage("FILELOG {}", message);
    carryOut(writer_->add(Writer::Kind::Append, stampedLine(message)));
}

void FileLogger::resetLogFile()
{
    carryOut(writer_->add(Writer::Kind::Restart, startLine()));
}

void FileLogger::writeEverythingAtOnce()
{
    writer_->writeAtOnceFromNowOn();
}

void FileLogger::carryOut(Next next)
{
    if (next == Next::WriteNow)
        writer_->writeWaiting();
    else if (next == Next::AskTheQueue)
        queue_.async([writer = writer_] { writer->writeWaiting(); });
}

} // namespace skaldo
