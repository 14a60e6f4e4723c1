/**
 * A two-way stream of bytes to a reader. The library has its own for TCP; a host implements one for other links.
 *
 * No call blocks. Calls may come from different threads at once, and events may be raised on any thread, also from
 * inside a call, but not under a lock that the calls take. A stream is opened once and has one owner. Failures are
 * reported as events and return values, never thrown.
 */
#pragma once

#include <skaldo/error.h>
#include <skaldo/export.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace skaldo {

enum class StreamEvent {
    Opened,
    /** Call read() until it returns 0; the event need not be raised again before that. */
    BytesAvailable,
    /** Raised after Opened, and when there is room again after a write() that did not take everything. */
    SpaceAvailable,
    /** The stream is broken, or could not be opened: see error(). */
    Failed,
    /** The peer has closed, and read() has handed out every byte that it sent. */
    Ended,
};

class SKALDO_EXPORT ByteStream {
public:
    using EventHandler = std::function<void(StreamEvent)>;

    virtual ~ByteStream() = default;

    /** Starts opening; Opened or Failed follows. */
    virtual void open(EventHandler handler) = 0;
    /** Raises no event, and drops the handler. Closing twice is harmless. */
    virtual void close() = 0;

    /** The number of bytes put into `buffer`: 0 if none are waiting or the stream is not open, none on failure. */
    virtual std::optional<std::size_t> read(std::span<std::uint8_t> buffer) = 0;
    /** The number of bytes taken: 0 if there is no room or the stream is not open, none on failure. */
    virtual std::optional<std::size_t> write(std::span<const std::uint8_t> bytes) = 0;

    /** Why the stream failed, if it has. */
    virtual std::optional<Error> error() const = 0;
};

} // namespace skaldo
