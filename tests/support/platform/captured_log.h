#pragma once

#include <skaldo/log.h>

#include <mutex>
#include <string>
#include <vector>

namespace skaldo::test {

/** The log's sink for as long as it lives. */
class CapturedLog {
public:
    CapturedLog()
    {
        setLogSink([this](std::string_view message) {
            const std::lock_guard lock(mutex_);
            messages_.emplace_back(message);
        });
    }
    ~CapturedLog() { setLogSink(nullptr); }

    std::vector<std::string> messages() const
    {
        const std::lock_guard lock(mutex_);
        return messages_;
    }

    /** All messages, one to a line. */
    std::string text() const
    {
        std::string joined;
        for (const auto& message : messages())
            joined += message + '\n';
        return joined;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

} // namespace skaldo::test
