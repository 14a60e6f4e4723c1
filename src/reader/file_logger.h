#pragma once

#include "platform/task_queue.h"

#include <skaldo/file_logger.h>

#include <filesystem>
#include <memory>
#include <string_view>

namespace skaldo {

class FileLogger final : public QSKFileLogger {
public:
    FileLogger();

    void log(std::string_view message) override;
    void resetLogFile() override;
    const std::filesystem::path& logFilePath() const override { return path_; }

    /** Writes at once what waits, and from then on each line as it comes: for the end of the process. */
    void writeEverythingAtOnce();

private:
    class Writer;

    /** What is left to do once a step waits for the file. */
    enum class Next { Nothing, AskTheQueue, WriteNow };

    void carryOut(Next next);

    const std::filesystem::path path_;
    const TaskQueue queue_ = TaskQueue::serial("com.quillon.filelogger.queue");
    /** Shared with the queue's work, so that no line is lost with the logger. */
    const std::shared_ptr<Writer> writer_;
};

} // namespace skaldo
