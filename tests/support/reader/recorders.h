/** Delegates that keep what they are told. Main thread only. */
#pragma once

#include "platform/bytes.h"

#include <skaldo/reader_device.h>
#include <skaldo/session.h>

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skaldo::test {

/** "domain code", or "none". */
inline std::string summary(const std::optional<Error>& error)
{
    // Domain "net" with code 7 gives "net 7".
    return error ? fmt::format("{} {}", error->domain, error->code) : "none";
}

// Turns delegate calls into lines of text, so that a test can compare a whole session as one list.
// Progress and off-protocol bytes are kept apart and don't reach onEvent.
class SessionRecorder final : public QSKSkaldoSystemDelegate {
public:
    /** One line for each call, such as "read 7: ABC". */
    std::vector<std::string> events;
    // Has its own list, so the number of steps in a transfer doesn't change the sequence in
    // events.
    std::vector<std::string> progress;
    std::string offProtocolBytes;
    // Belongs to the latest disconnection; one without an error empties it again.
    std::optional<Error> lastError;
    std::function<void(const std::string& event)> onEvent;

    void skaldoSystemDidConnect(QSKSkaldoSystem&) override { add("connected"); }
    void skaldoSystemDidDisconnect(QSKSkaldoSystem&, const std::optional<Error>& error) override
    {
        // Stored before add, because add runs onEvent, which may look at lastError.
        lastError = error;
        add("disconnected: " + summary(error));
    }
    void skaldoSystemDidMissHeartbeatResponse(QSKSkaldoSystem&) override { add("missed heartbeat"); }
    void didReceiveReadString(QSKSkaldoSystem&, const std::optional<std::string>& text, std::int32_t id) override
    {
        // A missing text stays distinct from an empty one: id 7 gives "read 7: (no text)" for the
        // first and "read 7: " for the second.
        add(fmt::format("read {}: {}", id, text.value_or("(no text)")));
    }
    void didReceiveImage(QSKSkaldoSystem&, const Image& image, std::int32_t id) override
    {
        // Only the size is kept, not the pixels: "image 7: 640x480".
        add(fmt::format("image {}: {}x{}", id, image.width(), image.height()));
    }
    void didReceiveImageGraphics(QSKSkaldoSystem&, Bytes svg, std::int32_t id) override
    {
        add(fmt::format("graphics {}: {}", id, asChars(svg)));
    }
    void didReceiveXmlResult(QSKSkaldoSystem&, Bytes xml, std::int32_t id) override
    {
        add(fmt::format("xml {}: {}", id, asChars(xml)));
    }
    void didReceiveXmlStatistics(QSKSkaldoSystem&, Bytes xml) override
    {
        add(fmt::format("statistics: {}", asChars(xml)));
    }
    void didReceiveTrainingResult(QSKSkaldoSystem&, const std::optional<std::string>& text) override
    {
        add("training: " + text.value_or("(no text)"));
    }
    void didReceiveStatusEvent(QSKSkaldoSystem&, Bytes data) override { add(fmt::format("event: {}", asChars(data))); }
    void didReceiveTransferProgress(QSKSkaldoSystem&, TransferDirection, std::size_t total, std::size_t done) override
    {
        // The line reverses the parameter order: a total of 100 with 40 done gives "40 of 100".
        progress.push_back(fmt::format("{} of {}", done, total));
    }
    void didReceiveOffProtocolByte(QSKSkaldoSystem&, std::uint8_t byte) override
    {
        // Bytes come one per call and are joined in order of arrival.
        offProtocolBytes += static_cast<char>(byte);
    }

private:
    void add(const std::string& event)
    {
        // Recorded first, so a handler finds the event already at the end of events.
        events.push_back(event);
        if (onEvent)
            onEvent(event);
    }
};

// Keeps values rather than text. Availability and connection state aren't passed to the delegate,
// so they are read from the reader during the call; a later look could find a newer value.
class ReaderRecorder final : public QMRReaderDeviceDelegate {
public:
    std::vector<Availability> availabilities;
    std::vector<ConnectionState> states;
    std::vector<QMRReadResults> reads;
    std::function<void(ConnectionState)> onState;
    std::function<void(const QMRReadResults&)> onRead;

    void availabilityDidChangeOfReader(QMRReaderDevice& reader) override
    {
        availabilities.push_back(reader.availability());
    }
    void connectionStateDidChangeOfReader(QMRReaderDevice& reader) override
    {
        states.push_back(reader.connectionState());
        // The handler takes the state by value, so it may change states without harm to its
        // argument.
        if (onState)
            onState(states.back());
    }
    void didReceiveReadResultFromReader(QMRReaderDevice&, const QMRReadResults& results) override
    {
        // Stores a copy, while the handler gets the caller's object and doesn't depend on the
        // list.
        reads.push_back(results);
        if (onRead)
            onRead(results);
    }
};

} // namespace skaldo::test
