/**
 * What a camera reader posts to the NotificationCenter for its host.
 *
 * Threads: they are posted on the main thread. Ownership: the names are constants. Errors: none.
 */
#pragma once

namespace skaldo {

/**
 * Its object is a bool: true when the scanner has started, or has begun the time-out of the next read of a continuous
 * scan; false when it has stopped.
 */
inline constexpr const char* kTriggerNotification = "ZE_DARIZO_TRIGGER_NOTIFICATION";

/** Posted without an object when a reader connects and nothing is remembered of a KR-7 aimer. */
inline constexpr const char* kReinitAimerNotification = "qmrReinitAimer";

} // namespace skaldo
