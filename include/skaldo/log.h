/**
 * The library's log: plain messages without levels. It is silent until the host gives it a sink.
 *
 * The sink is called on whichever thread logs, one message at a time. A message has no final line feed and is valid
 * only during the call. The sink must not throw or wait for the library, which owns it until it is replaced.
 */
#pragma once

#include <skaldo/export.h>

#include <functional>
#include <string_view>

namespace skaldo {

using LogSink = std::function<void(std::string_view message)>;

/** An empty sink silences the log. Once this returns, the previous sink is no longer called. */
SKALDO_EXPORT void setLogSink(LogSink sink);

} // namespace skaldo
