#pragma once

#include <mutex>
#include <utility>

namespace skaldo {

/** A process-wide setting that one thread may replace while others take copies of it. */
template <typename T>
class Replaceable {
public:
    T get() const
    {
        const std::lock_guard lock(mutex_);
        return value_;
    }

    /** Hands back the old value, so that it is destroyed outside the lock. */
    T replace(T value)
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(value_, std::move(value));
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

} // namespace skaldo
