#include "platform/immortal.h"
#include "platform/tasks/activity.h"
#include "platform/tasks/executor.h"
#include "platform/tasks/threads.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace skaldo {
namespace {

/** Marks the calling thread as working for an executor. Marks nest when one queue calls sync() on another. */
class WorkingFor {
public:
    explicit WorkingFor(const Executor* executor) : executor_(executor), outer_(std::exchange(innermost, this)) {}
    WorkingFor(const WorkingFor&) = delete;
    WorkingFor& operator=(const WorkingFor&) = delete;
    ~WorkingFor() { innermost = outer_; }

    static bool includes(const Executor* executor)
    {
        const WorkingFor* mark = innermost;
        while (mark && mark->executor_ != executor)
            mark = mark->outer_;
        return mark != nullptr;
    }

private:
    static inline thread_local const WorkingFor* innermost = nullptr;

    const Executor* executor_;
    const WorkingFor* outer_;
};

class BackgroundExecutor final : public Executor {
public:
    void post(Task task) override
    {
        if (isExiting())
            return;
        countTask();
        runOnPool(Pool::Background, [this, task = std::move(task)]() mutable {
            const WorkingFor mark(this);
            runCountedTask(std::exchange(task, nullptr), "background");
        });
    }

    void runAndWait(const Task& task) override
    {
        const WorkingFor mark(this);
        task();
    }

    bool isCurrent() const override { return WorkingFor::includes(this); }
};

/**
 * Whoever holds the queue's turn runs its work: a pool thread for posted tasks, the caller itself for runAndWait().
 * That makes a call on an idle queue as cheap as a lock, and lets the work call back into the caller's own queue.
 */
class SerialExecutor final : public Executor, public std::enable_shared_from_this<SerialExecutor> {
public:
    explicit SerialExecutor(std::string label) : label_(std::move(label)) {}

    void post(Task task) override
    {
        if (isExiting())
            return;
        countTask();
        const std::lock_guard lock(mutex_);
        entries_.push_back({std::move(task)});
        if (!std::exchange(turnIsHeld_, true))
            passTurn();
    }

    void runAndWait(const Task& task) override
    {
        if (isCurrent())
            return task();
        const Turn turn(shared_from_this());
        const WorkingFor mark(this);
        task();
    }

    bool isCurrent() const override { return WorkingFor::includes(this); }

private:
    /** A posted task, or a caller that waits for the turn. */
    struct Entry {
        Task task;
        bool* granted = nullptr;
    };

    class Turn {
    public:
        explicit Turn(std::shared_ptr<SerialExecutor> queue) : queue_(std::move(queue))
        {
            std::unique_lock lock(queue_->mutex_);
            if (!std::exchange(queue_->turnIsHeld_, true))
                return;
            bool granted = false;
            queue_->entries_.push_back({.granted = &granted});
            queue_->turnGranted_.wait(lock, [&] { return granted; });
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn()
        {
            const std::lock_guard lock(queue_->mutex_);
            queue_->passTurn();
        }

    private:
        std::shared_ptr<SerialExecutor> queue_;
    };

    /** Called by the holder of the turn, under the lock. */
    void passTurn()
    {
        if (entries_.empty()) {
            turnIsHeld_ = false;
        } else if (bool* granted = entries_.front().granted) {
            entries_.pop_front();
            *granted = true;
            turnGranted_.notify_all();
        } else {
            runOnPool(Pool::SerialQueues, [self = shared_from_this()] { self->runPostedTasks(); });
        }
    }

    void runPostedTasks()
    {
        const WorkingFor mark(this);
        std::unique_lock lock(mutex_);
        while (!entries_.empty() && !entries_.front().granted) {
            Task task = std::exchange(entries_.front().task, nullptr);
            entries_.pop_front();
            lock.unlock();
            runCountedTask(std::move(task), label_);
            lock.lock();
        }
        passTurn();
    }

    const std::string label_;
    std::mutex mutex_;
    std::condition_variable turnGranted_;
    std::deque<Entry> entries_;
    bool turnIsHeld_ = false;
};

} // namespace

std::shared_ptr<Executor> backgroundExecutor()
{
    return {std::shared_ptr<void>(), &immortal<BackgroundExecutor>()};
}

std::shared_ptr<Executor> makeSerialExecutor(std::string label)
{
    return std::make_shared<SerialExecutor>(std::move(label));
}

} // namespace skaldo
