#include "platform/log.h"

#include "platform/immortal.h"

#include <memory>
#include <mutex>

namespace skaldo {
namespace {

struct Log {
    // Recursive, and the sink shared, because a sink may call something that logs or that replaces it.
    std::recursive_mutex mutex;
    std::shared_ptr<const LogSink> sink;
};

} // namespace

void setLogSink(LogSink sink)
{
    auto replacement = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
    auto& log = immortal<Log>();
    const std::lock_guard lock(log.mutex);
    log.sink.swap(replacement);
}

void logFormatted(fmt::string_view format, fmt::format_args args)
{
    auto& log = immortal<Log>();
    const std::lock_guard lock(log.mutex);
    if (const auto sink = log.sink)
        (*sink)(fmt::vformat(format, args));
}

} // namespace skaldo
