#include <skaldo/accessory_discoverer.h>

#include "platform/log.h"
#include "reader/transport/accessory_connector.h"

#include <skaldo/notification_center.h>

#include <fmt/format.h>

namespace skaldo {

QSKEADiscoverer& QSKEADiscoverer::sharedDiscoverer()
{
    // Never destroyed: other threads may still reach it during exit.
    static auto* const discoverer = new QSKEADiscoverer;
    return *discoverer;
}

QSKEADiscoverer::QSKEADiscoverer()
{
    const auto observe = [this](const char* name, auto handler) {
        return NotificationCenter::shared().observe(name, [this, handler](const Notification& notification) {
            const auto* accessory = findInfo<std::shared_ptr<Accessory>>(notification.userInfo, kAccessoryKey);
            if (accessory && *accessory)
                (this->*handler)(*accessory);
        });
    };
    arrivals_ = observe(kAccessoryDidConnectNotification, &QSKEADiscoverer::accessoryDidConnect);
    departures_ = observe(kAccessoryDidDisconnectNotification, &QSKEADiscoverer::accessoryDidDisconnect);
}

void QSKEADiscoverer::startDiscovery()
{
    AccessoryManager::shared().setNotificationsEnabled(true);
}

void QSKEADiscoverer::stopDiscovery()
{
    AccessoryManager::shared().setNotificationsEnabled(false);
}

std::vector<std::shared_ptr<Accessory>> QSKEADiscoverer::compatibleAccessories() const
{
    auto accessories = AccessoryManager::shared().connectedAccessories();
    std::erase_if(accessories, [](const auto& accessory) { return !isReaderAccessory(*accessory); });
    return accessories;
}

void QSKEADiscoverer::accessoryDidConnect(const std::shared_ptr<Accessory>& accessory)
{
    logMessage("QSKEADiscoverer<{}> accessoryDidConnect", fmt::ptr(this));
    if (!isReaderAccessory(*accessory))
        return;
    NotificationCenter::shared().post(
        kReaderAccessoryConnectedNotification, this,
        {{kAccessoryKey, accessory}, {kAccessoryProtocolKey, std::string(kReaderAccessoryProtocol)}});
}

void QSKEADiscoverer::accessoryDidDisconnect(const std::shared_ptr<Accessory>& accessory)
{
    logMessage("QSKEADiscoverer<{}> accessoryDidDisconnect: {}", fmt::ptr(this), accessory->name());
    if (isReaderAccessory(*accessory))
        NotificationCenter::shared().post(kReaderAccessoryDisconnectedNotification, this, {{kAccessoryKey, accessory}});
}

} // namespace skaldo
