/*
 * Declares the interface through which a TaskQueue reaches its queue, and the functions that
 * supply the main, background and serial implementations.
 */
#pragma once

#include "platform/task_queue.h"

#include <memory>
#include <string>

namespace skaldo {

/** What stands behind a TaskQueue. */
class Executor {
public:
    virtual ~Executor() = default;

    virtual void post(Task task) = 0;
    virtual void runAndWait(const Task& task) = 0;
    virtual bool isCurrent() const = 0;
};

std::shared_ptr<Executor> mainExecutor();
std::shared_ptr<Executor> backgroundExecutor();
std::shared_ptr<Executor> makeSerialExecutor(std::string label);

} // namespace skaldo
