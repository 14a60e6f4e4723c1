/**
 * A log file for the application's own messages: "applog.txt" in the caches folder (see folders.h). The library itself
 * writes nothing to it.
 *
 * Threads: any; the file is written in the background, in the order of the calls, and what is logged before the process
 * exits normally (returns from main or calls exit()) is in it when the process has ended. Ownership: there is one,
 * which lives as long as the process. Errors: a file that cannot be written is reported in the library's log (see
 * log.h).
 */
#pragma once

#include <skaldo/export.h>

#include <filesystem>
#include <string_view>

namespace skaldo {

class SKALDO_EXPORT QSKFileLogger {
public:
    /** The first call opens the file, keeps what it holds, and adds a line with the application's version. */
    static QSKFileLogger& sharedInstance();

    virtual ~QSKFileLogger() = default;

    /** Appends the local time and the message as one line, and echoes the message to the library's log. */
    virtual void log(std::string_view message) = 0;
    /** Starts the file afresh. */
    virtual void resetLogFile() = 0;

    virtual const std::filesystem::path& logFilePath() const = 0;
};

} // namespace skaldo
