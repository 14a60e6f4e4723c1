#pragma once

#include "platform/task_queue.h"

#include <skaldo/byte_stream.h>

#include <memory>
#include <string>

namespace skaldo {

/**
 * A stream that connects to a host name or address when it is opened, and closes when it is destroyed. Its events
 * arrive on `eventQueue`, which must not be the background pool; none starts after close().
 */
std::unique_ptr<ByteStream> makeTcpStream(std::string host, int port, TaskQueue eventQueue = TaskQueue::main());

} // namespace skaldo
