/**
 * Picks the readers out of the accessories that the host has attached (see accessory.h).
 *
 * Threads: any; the notifications are posted on the main queue. Ownership: there is one, which lives as long as the
 * process. Errors: none.
 */
#pragma once

#include <skaldo/accessory.h>
#include <skaldo/export.h>
#include <skaldo/subscription.h>

#include <memory>
#include <vector>

namespace skaldo {

/** The protocol that makes an accessory a reader. */
inline constexpr char kReaderAccessoryProtocol[] = "com.quillon.skcc";

/** Their object is a pointer to the discoverer, and their user info holds the reader under kAccessoryKey. */
inline constexpr char kReaderAccessoryConnectedNotification[] = "qskAccessoryConnected";
inline constexpr char kReaderAccessoryDisconnectedNotification[] = "qskAccessoryDisconnected";
/** Where the first of the two holds the protocol's name. */
inline constexpr char kAccessoryProtocolKey[] = "protocol";

class SKALDO_EXPORT QSKEADiscoverer {
public:
    static QSKEADiscoverer& sharedDiscoverer();

    /** Starts and stops the notifications. */
    void startDiscovery();
    void stopDiscovery();

    /** In the order in which they were attached. */
    std::vector<std::shared_ptr<Accessory>> compatibleAccessories() const;

private:
    QSKEADiscoverer();

    void accessoryDidConnect(const std::shared_ptr<Accessory>& accessory);
    void accessoryDidDisconnect(const std::shared_ptr<Accessory>& accessory);

    Subscription arrivals_;
    Subscription departures_;
};

} // namespace skaldo
