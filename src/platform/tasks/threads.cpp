/*
 * Supplies the threads behind the queues: two pools that grow with demand, and one I/O thread that
 * runs the sockets' context and the timer that wakes the alarm schedule. Each is built on an asio
 * context. A pool counts its unfinished jobs and adds a thread when they outnumber its threads, up
 * to a limit.
 */
#include "platform/tasks/threads.h"

#include "platform/immortal.h"
#include "platform/log.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <thread>

namespace skaldo {
namespace {

constexpr unsigned kMinBackgroundThreads = 4;
// Far more than the processors, because serial queues spend their time waiting for each other and for the main queue.
constexpr unsigned kMaxSerialQueueThreads = 64;

/** A context that keeps running while it has nothing to do. */
class Context {
public:
    explicit Context(const char* threadName) : threadName_(threadName) {}

    asio::io_context& get() { return context_; }

    /** The thread is never joined: it sleeps through the exit of the process. */
    bool addThread()
    {
        // The host's signals are not for our threads, which inherit this mask. Faults stay with whoever caused them.
        sigset_t blocked;
        sigset_t previous;
        sigfillset(&blocked);
        for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS})
            sigdelset(&blocked, fault);
        pthread_sigmask(SIG_BLOCK, &blocked, &previous);

        bool started = true;
        try {
            std::thread([this] { run(); }).detach();
        } catch (const std::system_error&) {
            started = false;
        }
        // Reached on failure too, so that the caller gets its own signal mask back either way.
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return started;
    }

private:
    void run()
    {
        pthread_setname_np(pthread_self(), threadName_);
        // An exception from a handler leaves run(). Entering it again keeps the thread in service
        // after a failed job.
        while (!context_.stopped()) {
            try {
                context_.run();
            } catch (const std::exception& failure) {
                logMessage("A job on the thread {} failed: {}", threadName_, failure.what());
            }
        }
    }

    const char* threadName_;
    asio::io_context context_;
    // Without this guard, run() would return and stop the context as soon as no work was left.
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning_ = asio::make_work_guard(context_);
};

class GrowingPool {
public:
    GrowingPool(const char* threadName, unsigned maxThreads) : context_(threadName), maxThreads_(maxThreads) {}

    void run(Task job)
    {
        {
            const std::lock_guard lock(mutex_);
            // Counts queued and running jobs alike: with 4 threads and 4 unfinished jobs, a fifth
            // makes 5 > 4 and starts a thread. The increment stands first so that it happens even
            // at the limit, where the job waits for a thread to come free.
            if (++jobs_ > threads_ && threads_ < maxThreads_ && context_.addThread())
                ++threads_;
        }
        asio::post(context_.get(), [this, job = std::move(job)] {
            job();
            const std::lock_guard lock(mutex_);
            --jobs_;
        });
    }

private:
    Context context_;
    const unsigned maxThreads_;
    std::mutex mutex_;
    unsigned threads_ = 0;
    unsigned jobs_ = 0;
};

struct Pools {
    // hardware_concurrency() may be 0 if the number is unknown; the minimum then applies, as
    // max(4, 0) is 4.
    GrowingPool background{"skaldo-pool", std::max(kMinBackgroundThreads, std::thread::hardware_concurrency())};
    GrowingPool serialQueues{"skaldo-queue", kMaxSerialQueueThreads};
};

struct IoThread {
    // Both members exist before this body starts the thread, and `context` is declared first
    // because `wakeUp` is built on it.
    IoThread() { context.addThread(); }

    Context context{"skaldo-io"};
    asio::steady_timer wakeUp{context.get()};
};

} // namespace

void runOnPool(Pool pool, Task job)
{
    auto& pools = immortal<Pools>();
    (pool == Pool::Background ? pools.background : pools.serialQueues).run(std::move(job));
}

asio::io_context& ioContext()
{
    return immortal<IoThread>().context.get();
}

void requestWakeUp(std::chrono::steady_clock::time_point time, void (*wake)())
{
    // An asio timer must not be used by several threads at once, so it is touched only on the
    // single I/O thread.
    asio::post(ioContext(), [time, wake] {
        auto& timer = immortal<IoThread>().wakeUp;
        // A new expiry time cancels a wait that is still pending; its handler then receives an
        // error and does not call `wake`.
        timer.expires_at(time);
        timer.async_wait([wake](const std::error_code& cancelled) {
            if (!cancelled)
                wake();
        });
    });
}

} // namespace skaldo
