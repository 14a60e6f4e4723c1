#pragma once

#include <skaldo/clock.h>
#include <skaldo/error.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skaldo {

class View;

/** What a session asks of the link to its reader. No call may reach the delegate before it has returned. */
class QSKConnectorProtocol {
public:
    virtual ~QSKConnectorProtocol() = default;

    /** Whether an attempt started. If so, either didConnectToSystem or didDisconnectWithError follows. */
    virtual bool connectWithTimeout(Seconds timeout, const std::optional<std::string>& username,
                                    const std::optional<std::string>& password) = 0;

    /**
     * didDisconnectWithError follows. A session that is being destroyed calls this too, on whichever thread released
     * it, but only when connected: an attempt under way must end with the connector.
     */
    virtual void disconnect() = 0;

    /** Queues the bytes without waiting. Called from any thread, one call at a time, under a lock of the session. */
    virtual void writeData(std::span<const std::uint8_t> bytes) = 0;

    /** False for a link that has no preview to show. */
    virtual bool setCameraContainer(const std::shared_ptr<View>& /*view*/) { return false; }
};

/** What a connector reports, on the main queue. The caller keeps the delegate alive during a call. */
class QSKConnectorDelegate {
public:
    virtual ~QSKConnectorDelegate() = default;

    virtual void didConnectToSystem() = 0;
    virtual void didDisconnectWithError(const std::optional<Error>& error) = 0;
    /** The next bytes from the reader, cut anywhere. */
    virtual void didReadData(std::span<const std::uint8_t> chunk) = 0;
};

/** Carries a connector's reports from any thread to the main queue, in order, for as long as the delegate lives. */
class ConnectorReporter {
public:
    explicit ConnectorReporter(std::weak_ptr<QSKConnectorDelegate> delegate) : delegate_(std::move(delegate)) {}

    void didConnectToSystem() const;
    void didDisconnectWithError(std::optional<Error> error) const;
    /** `taken`, if given, runs on the main queue once the delegate has taken the chunk, or would have. */
    void didReadData(std::vector<std::uint8_t> chunk, std::function<void()> taken = {}) const;

private:
    std::weak_ptr<QSKConnectorDelegate> delegate_;
};

} // namespace skaldo
