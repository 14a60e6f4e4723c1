/*
 * Opens sessions with an attached accessory and supplies them to the stream connector base class
 * as byte streams. rawconnectWithTimeout() opens one at once and starts on it, while makeStream()
 * waits first; both rely on openSession(), which returns null on failure.
 */
#include "reader/transport/accessory_connector.h"

#include "platform/log.h"
#include "platform/timer.h"

#include <skaldo/accessory_discoverer.h>

#include <fmt/format.h>

#include <algorithm>

namespace skaldo {
namespace {

/** An accessory that has only just been attached, or has just closed a session, refuses a new one for a moment. */
constexpr Seconds kAccessorySettlingTime{0.5};

} // namespace

QSKEAConnector::QSKEAConnector(std::weak_ptr<Accessory> accessory, std::string protocol,
                               std::weak_ptr<QSKConnectorDelegate> delegate)
    : QSKStreamConnector(std::move(delegate)), accessory_(std::move(accessory)), protocol_(std::move(protocol))
{
    logMessage("QSKEAConnector init <{}>", fmt::ptr(this));
}

QSKEAConnector::~QSKEAConnector()
{
    logMessage("QSKEAConnector <{}> dealloc", fmt::ptr(this));
}

bool QSKEAConnector::rawconnectWithTimeout(Seconds timeout)
{
    const auto accessory = accessory_.lock();
    logMessage("QSKEAConnector rawConnect - {} {}", accessory ? accessory->name() : "(null)", protocol_);
    // Without a stream start() is never called, so false means that nothing was begun.
    auto stream = openSession();
    if (!stream)
        return false;
    // Logged before the next line moves the stream away and leaves this pointer null.
    logMessage("connectWithTimeOut - session: {}", fmt::ptr(stream.get()));
    start(std::move(stream), timeout, std::nullopt);
    return true;
}

void QSKEAConnector::accessoryDidDisconnect() const
{
    logMessage("QSKEAConnector <{}> Accessory did disconnected", fmt::ptr(this));
}

std::unique_ptr<ByteStream> QSKEAConnector::makeStream()
{
    // Holds up the caller for half a second on every call, even if the accessory turns out to be
    // gone.
    sleepFor(kAccessorySettlingTime);
    return openSession();
}

std::unique_ptr<ByteStream> QSKEAConnector::openSession() const
{
    const auto accessory = accessory_.lock();
    // Null either because the accessory no longer exists or because it gave no session.
    auto stream = accessory ? accessory->openSession(protocol_) : nullptr;
    if (stream)
        logMessage("opening streams...");
    else
        logMessage("QSKEAConnector creating session failed");
    return stream;
}

bool isReaderAccessory(const Accessory& accessory)
{
    // Kept in a local so that the search result and end() belong to the same container. One
    // matching protocol among several is enough.
    const auto protocols = accessory.protocolStrings();
    return std::ranges::find(protocols, kReaderAccessoryProtocol) != protocols.end();
}

} // namespace skaldo
