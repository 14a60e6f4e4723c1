#pragma once

#include "platform/task_queue.h"

#include <chrono>

namespace asio {
class io_context;
}

namespace skaldo {

/** Each has its own threads, so that a burst of scans cannot hold up a session's queues. */
enum class Pool { Background, SerialQueues };

/** Runs the job on a thread of the pool, which starts another if all are busy. */
void runOnPool(Pool pool, Task job);

/** The context of all sockets. One thread runs it, so its handlers never block. */
asio::io_context& ioContext();

/** Calls `wake` on the I/O thread at this real time, in place of any earlier request that is still waiting. */
void requestWakeUp(std::chrono::steady_clock::time_point time, void (*wake)());

} // namespace skaldo
