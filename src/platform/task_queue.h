#pragma once

#include <skaldo/clock.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace skaldo {

using Task = std::function<void()>;

class Executor;
struct Alarm;

/** Work that waits for its time. Dropping this handle does not cancel it; for that, see Timer. */
class DelayedWork {
public:
    DelayedWork() = default;
    explicit DelayedWork(std::weak_ptr<Alarm> alarm) : alarm_(std::move(alarm)) {}

    /** The work will not start after this, even if it is already due. A run that has begun is not waited for. */
    void cancel() const;
    /** Whether the work is still to start. */
    bool isPending() const;

private:
    std::weak_ptr<Alarm> alarm_;
};

/**
 * A handle to a queue of work; copies name the same queue, and any thread may use them. Queued work still runs when the
 * last handle is gone, so it holds weak references to its owner. A std::exception that leaves it is logged.
 */
class TaskQueue {
public:
    /** The queue that the host runs; see <skaldo/main_queue.h>. */
    static TaskQueue main();
    /** The process-wide pool, which runs its work concurrently. */
    static TaskQueue background();
    /** A new queue that runs its work off the main queue, in order, one piece at a time. Cheap: it owns no thread. */
    static TaskQueue serial(std::string label);

    void async(Task task) const;
    DelayedWork asyncAfter(Seconds delay, Task task) const;

    /** Runs `work` in its turn and returns its result. If isCurrent(), it runs at once. */
    template <typename Work>
    auto sync(Work&& work) const
    {
        using Result = std::decay_t<std::invoke_result_t<Work&>>;
        if constexpr (std::is_void_v<Result>) {
            runAndWait(std::ref(work));
        } else {
            std::optional<Result> result;
            runAndWait([&] { result.emplace(work()); });
            return Result(std::move(*result));
        }
    }

    /** Whether the caller runs on this queue, or inside a sync() made from it. For main(): on the main thread. */
    bool isCurrent() const;

private:
    explicit TaskQueue(std::shared_ptr<Executor> executor) : executor_(std::move(executor)) {}

    void runAndWait(const Task& task) const;

    std::shared_ptr<Executor> executor_;
};

} // namespace skaldo
