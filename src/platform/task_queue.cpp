/*
 * A thin front for the executors: a handle shares one with its copies and forwards calls to it,
 * while delayed work goes to the alarm schedule, which posts it back through async() when it is
 * due.
 */
#include "platform/task_queue.h"

#include "platform/tasks/alarms.h"
#include "platform/tasks/executor.h"

namespace skaldo {

TaskQueue TaskQueue::main()
{
    return TaskQueue(mainExecutor());
}

TaskQueue TaskQueue::background()
{
    return TaskQueue(backgroundExecutor());
}

TaskQueue TaskQueue::serial(std::string label)
{
    return TaskQueue(makeSerialExecutor(std::move(label)));
}

void TaskQueue::async(Task task) const
{
    executor_->post(std::move(task));
}

DelayedWork TaskQueue::asyncAfter(Seconds delay, Task task) const
{
    return setAlarm(*this, delay, std::nullopt, std::move(task));
}

bool TaskQueue::isCurrent() const
{
    return executor_->isCurrent();
}

void TaskQueue::runAndWait(const Task& task) const
{
    executor_->runAndWait(task);
}

} // namespace skaldo
