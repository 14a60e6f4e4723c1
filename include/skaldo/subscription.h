/**
 * Ties an observer to its owner: keep the Subscription as a member, and the observer ends with the owner.
 *
 * It may be ended on any thread, also from inside the observer. A call that another thread has already begun is not
 * waited for, so an observer of events from other threads holds its owner weakly. Nothing here fails.
 */
#pragma once

#include <memory>
#include <utility>

namespace skaldo {

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    /** `lease` is what the source of the events refers to weakly. */
    explicit Subscription(std::shared_ptr<void> lease) : lease_(std::move(lease)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&&) noexcept = default;

    void cancel() { lease_.reset(); }
    explicit operator bool() const { return lease_ != nullptr; }

private:
    std::shared_ptr<void> lease_;
};

} // namespace skaldo
