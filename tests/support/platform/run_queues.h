#pragma once

#include <skaldo/clock.h>

#include <functional>

namespace skaldo::test {

/** Real time. Only a failing test waits this long. */
inline constexpr Seconds kPatience{20};

/** Runs the main queue until the condition, which is checked on this thread, holds. False if it never does. */
[[nodiscard]] bool runUntil(const std::function<bool()>& condition, Seconds limit = kPatience);

/**
 * Runs the main queue until no queue holds or runs a task, and fails the test if that never happens. Bytes under way on
 * a socket are not waited for: use runUntil() for those.
 */
void runUntilIdle();

} // namespace skaldo::test
