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

private:
    class File;

    const std::filesystem::path path_;
    const TaskQueue queue_ = TaskQueue::serial("com.quillon.filelogger.queue");
    /** Confined to the queue, whose work shares it so that no line is lost with the logger. */
    const std::shared_ptr<File> file_;
};

} // namespace skaldo
