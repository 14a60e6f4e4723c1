/**
 * The main queue, on which the library calls delegates and completions. The library has no loop of its own: nothing is
 * delivered unless the host runs this queue.
 *
 * A host without an event loop calls runMainQueue(). A host with one watches mainQueueDescriptor() and calls
 * drainMainQueue() when it is readable. Always run the queue from the same thread; that is the library's "main thread",
 * and until the queue first runs it is the process's initial thread. The other functions may be called from any thread.
 *
 * The queue owns a piece of work until it has run; work still queued at exit is dropped. A std::exception that leaves a
 * piece of work is logged, and the queue goes on.
 */
#pragma once

#include <skaldo/clock.h>
#include <skaldo/export.h>

#include <functional>

namespace skaldo {

/** Runs work as it arrives, until stopMainQueue(). */
SKALDO_EXPORT void runMainQueue();

/** Makes runMainQueue() return after the work queued so far, even if it is only called later. */
SKALDO_EXPORT void stopMainQueue();

/**
 * Runs the work that is queued now, but not what that work queues in turn. If there is none, first waits for some for
 * up to `maxWait` of real time. Returns whether anything ran.
 */
SKALDO_EXPORT bool drainMainQueue(Seconds maxWait = {});

/**
 * A file descriptor that is readable while work is queued, for poll() and its kin; -1 if the process has none to spare.
 * It stays the library's: neither read nor close it.
 */
SKALDO_EXPORT int mainQueueDescriptor();

SKALDO_EXPORT void postToMainQueue(std::function<void()> work);

} // namespace skaldo
