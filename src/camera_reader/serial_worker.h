#pragma once

#include "camera_reader/callback_scope.h"
#include "platform/log.h"
#include "platform/task_queue.h"

#include <exception>
#include <type_traits>

namespace skaldo {

/** Takes slow work off the main queue, and hands the outcomes back to it in order, for as long as it lives. */
class SerialWorker {
public:
    /** If the work throws, the completion gets an empty outcome. */
    template <typename Work, typename Done>
    void run(Work work, Done completion)
    {
        using Outcome = std::invoke_result_t<Work>;

        ++pending_;
        auto finish = callbacks_.guard([this, completion = std::move(completion)](Outcome outcome) {
            --pending_;
            completion(std::move(outcome));
        });
        queue_.async([work = std::move(work), finish = std::move(finish)]() mutable {
            Outcome outcome{};
            try {
                outcome = work();
            } catch (const std::exception& failure) {
                logMessage("ERROR: {}", failure.what());
            }
            TaskQueue::main().async(
                [finish = std::move(finish), outcome = std::move(outcome)]() mutable { finish(std::move(outcome)); });
        });
    }

    /** Runs the task after the completions of all work so far: at once if there are none to wait for. */
    void afterPendingWork(Task task)
    {
        if (pending_ == 0)
            task();
        else
            run([] { return true; }, [task = std::move(task)](bool) { task(); });
    }

private:
    const TaskQueue queue_ = TaskQueue::serial("TQBackgroundQueue");
    int pending_ = 0;
    CallbackScope callbacks_;
};

} // namespace skaldo
