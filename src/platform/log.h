#pragma once

#include <skaldo/log.h>

#include <fmt/core.h>

namespace skaldo {

void logFormatted(fmt::string_view format, fmt::format_args args);

/** Writes one message to the host's sink. Without a sink it is not even formatted. */
template <typename... Args>
void logMessage(fmt::format_string<Args...> format, Args&&... args)
{
    logFormatted(format, fmt::make_format_args(args...));
}

} // namespace skaldo
