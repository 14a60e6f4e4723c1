#pragma once

#include <skaldo/subscription.h>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace skaldo {

/** An event with any number of observers. They run on the emitting thread, in the order added, under no lock. */
template <typename... Args>
class Signal {
public:
    using Observer = std::function<void(const Args&...)>;

    Subscription observe(Observer observer)
    {
        auto lease = std::make_shared<Lease>(std::make_shared<Observer>(std::move(observer)));
        const std::lock_guard lock(mutex_);
        std::erase_if(leases_, [](const auto& each) { return each.expired(); });
        leases_.push_back(lease);
        return Subscription(std::move(lease));
    }

    void emit(const Args&... args) const
    {
        for (const auto& lease : snapshot()) {
            if (const auto observer = observerOf(lease); observer && *observer)
                (*observer)(args...);
        }
    }

private:
    // A running call holds the observer but not its lease, so that it cannot prolong a cancelled subscription.
    using Lease = std::shared_ptr<Observer>;

    static std::shared_ptr<Observer> observerOf(const std::weak_ptr<Lease>& weakLease)
    {
        const auto lease = weakLease.lock();
        return lease ? *lease : nullptr;
    }

    std::vector<std::weak_ptr<Lease>> snapshot() const
    {
        const std::lock_guard lock(mutex_);
        return leases_;
    }

    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<Lease>> leases_;
};

/** A value that any thread may read, set and observe. Observers hear of every set(), even of an equal value. */
template <typename T>
class Observable {
public:
    explicit Observable(T value = {}) : value_(std::move(value)) {}

    T value() const
    {
        const std::lock_guard lock(mutex_);
        return value_;
    }

    void set(T value)
    {
        {
            const std::lock_guard lock(mutex_);
            value_ = value;
        }
        changed_.emit(value);
    }

    Subscription observe(typename Signal<T>::Observer observer) { return changed_.observe(std::move(observer)); }

private:
    mutable std::mutex mutex_;
    T value_;
    Signal<T> changed_;
};

} // namespace skaldo
