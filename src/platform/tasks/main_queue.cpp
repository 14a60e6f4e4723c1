/*
 * Holds the main queue's jobs in a deque until a thread drains it, either in the loop of run() or
 * by single calls to drain(), for which an eventfd can signal waiting work. runAndWait() blocks
 * its caller until a drain has run the job, unless the caller is the draining thread itself. The
 * mutex is released while a job runs, so a job may post or drain in turn.
 */
#include <skaldo/main_queue.h>

#include "platform/immortal.h"
#include "platform/tasks/activity.h"
#include "platform/tasks/executor.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

namespace skaldo {
namespace {

class MainQueue final : public Executor {
public:
    void post(Task task) override
    {
        if (isExiting())
            return;
        countTask();
        enqueue([task = std::move(task)]() mutable { runCountedTask(std::move(task), "main"); });
    }

    void runAndWait(const Task& task) override
    {
        if (isCurrent())
            return task();
        // Not posted as a task, because it has to run even during exit: its caller is waiting.
        const auto call = std::make_shared<std::packaged_task<void()>>(std::cref(task));
        auto done = call->get_future();
        enqueue([call] { (*call)(); });
        // Rethrows what the task threw, so that a failure reaches the waiting caller and not the
        // draining thread.
        done.get();
    }

    bool isCurrent() const override
    {
        // Until a first drain records its thread, the process's initial thread counts as the main
        // one; on Linux its thread id equals the process id.
        const pid_t runner = runner_;
        return gettid() == (runner != 0 ? runner : getpid());
    }

    void run()
    {
        // Consumes the stop request, so that run() can be entered again later.
        while (!stopRequested_.exchange(false))
            drain(Seconds::max());
    }

    void stop()
    {
        post([this] { stopRequested_ = true; });
    }

    bool drain(Seconds maxWait)
    {
        runner_ = gettid();
        std::unique_lock lock(mutex_);
        if (maxWait > Seconds::zero())
            hasWork_.wait_for(lock, boundedDuration(maxWait), [this] { return !jobs_.empty(); });

        // Jobs are taken one at a time, so that they stay in order when one of them runs the queue itself.
        const std::size_t count = jobs_.size();
        // Stops after as many jobs as were waiting at the start, so that jobs which post more
        // cannot keep drain() from returning. A nested drain may have emptied the queue earlier.
        for (std::size_t i = 0; i < count && !jobs_.empty(); ++i) {
            Task job = takeJob();
            lock.unlock();
            // Moves the job into a temporary, so that what it holds is destroyed before the lock
            // is taken again.
            std::exchange(job, nullptr)();
            lock.lock();
        }
        return count > 0;
    }

    int descriptor()
    {
        const std::lock_guard lock(mutex_);
        // Jobs queued before the descriptor existed wrote nothing to it, so a starting count of 1
        // makes it readable for them.
        if (descriptor_ < 0)
            descriptor_ = eventfd(jobs_.empty() ? 0 : 1, EFD_CLOEXEC | EFD_NONBLOCK);
        return descriptor_;
    }

private:
    void enqueue(Task job)
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Written for every job, so that an edge-triggered watcher hears of those queued during a drain.
        if (descriptor_ >= 0)
            eventfd_write(descriptor_, 1);
        hasWork_.notify_one();
    }

    Task takeJob()
    {
        Task job = std::move(jobs_.front());
        jobs_.pop_front();
        // Reading resets the count to 0, so it waits for the last job; until then the descriptor
        // stays readable.
        if (eventfd_t count = 0; jobs_.empty() && descriptor_ >= 0)
            eventfd_read(descriptor_, &count);
        return job;
    }

    std::mutex mutex_;
    std::condition_variable hasWork_;
    std::deque<Task> jobs_;
    int descriptor_ = -1;
    std::atomic<pid_t> runner_ = 0;
    std::atomic<bool> stopRequested_ = false;
};

} // namespace

std::shared_ptr<Executor> mainExecutor()
{
    // An empty owner makes this a non-owning pointer: the last handle to go does not delete the
    // queue.
    return {std::shared_ptr<void>(), &immortal<MainQueue>()};
}

void runMainQueue()
{
    immortal<MainQueue>().run();
}

void stopMainQueue()
{
    immortal<MainQueue>().stop();
}

bool drainMainQueue(Seconds maxWait)
{
    return immortal<MainQueue>().drain(maxWait);
}

int mainQueueDescriptor()
{
    return immortal<MainQueue>().descriptor();
}

void postToMainQueue(std::function<void()> work)
{
    immortal<MainQueue>().post(std::move(work));
}

} // namespace skaldo
