#pragma once

#include <memory>
#include <utility>

namespace skaldo {

/** Lets the members of a shared object hand out callbacks that refer to themselves without keeping it alive. */
class Lifetime {
public:
    void bindTo(std::weak_ptr<void> owner) { owner_ = std::move(owner); }

    /** The callback, made to do nothing once the owner has gone, and to keep the owner alive while it runs. */
    template <typename Callback>
    auto guard(Callback callback) const
    {
        return [owner = owner_, callback = std::move(callback)](const auto&... arguments) {
            if (const auto alive = owner.lock())
                callback(arguments...);
        };
    }

private:
    std::weak_ptr<void> owner_;
};

} // namespace skaldo
