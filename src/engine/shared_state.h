#pragma once

#include "engine/duplicates.h"
#include "engine/geometry/quad.h"
#include "engine/settings.h"

#include <mutex>
#include <optional>

namespace skaldo {

/** A value that can be reached only under its lock. */
template <typename Value>
class Guarded {
public:
    template <typename Function>
    auto with(Function function)
    {
        const std::scoped_lock lock(mutex_);
        return function(value_);
    }

    Value get()
    {
        return with([](const Value& value) { return value; });
    }

    void set(const Value& newValue)
    {
        with([&](Value& value) { value = newValue; });
    }

private:
    std::mutex mutex_;
    Value value_;
};

/** What the last scan to finish handed out. */
struct LastResult {
    TQResultType type = kTypeNone;
    bool gs1 = false;
    std::optional<Quad> location;
};

/** All the values that scans share with each other and with the application. It has no destructor to race a scan at
 * exit. */
struct SharedState {
    Guarded<EngineSettings> settings;
    Guarded<LastResult> lastResult;
    Guarded<DuplicatesTable> duplicates;
};

inline SharedState& sharedState()
{
    static SharedState state;
    return state;
}

} // namespace skaldo
