#pragma once

#include <memory>
#include <utility>

namespace skaldo {

/** A member that silences its owner's callbacks once the owner is gone. Call them on the queue that destroys it. */
class CallbackScope {
public:
    CallbackScope() = default;
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

    template <typename Callback>
    auto guard(Callback callback) const
    {
        return [alive = std::weak_ptr(token_), callback = std::move(callback)](auto&&... arguments) {
            if (!alive.expired())
                callback(std::forward<decltype(arguments)>(arguments)...);
        };
    }

    /** Silences the callbacks made so far. */
    void renew() { token_ = std::make_shared<bool>(); }

private:
    std::shared_ptr<bool> token_ = std::make_shared<bool>();
};

} // namespace skaldo
