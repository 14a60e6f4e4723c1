#include <skaldo/accessory.h>

#include <skaldo/main_queue.h>
#include <skaldo/notification_center.h>

#include <algorithm>

namespace skaldo {

AccessoryManager& AccessoryManager::shared()
{
    // Never destroyed: other threads may still reach it during exit.
    static auto* const manager = new AccessoryManager;
    return *manager;
}

void AccessoryManager::attach(const std::shared_ptr<Accessory>& accessory)
{
    const std::lock_guard lock(mutex_);
    if (!accessory || std::ranges::find(accessories_, accessory) != accessories_.end())
        return;
    accessories_.push_back(accessory);
    accessory->isDetached_ = false;
    announce(kAccessoryDidConnectNotification, accessory);
}

void AccessoryManager::detach(const std::shared_ptr<Accessory>& accessory)
{
    const std::lock_guard lock(mutex_);
    if (std::erase(accessories_, accessory) == 0)
        return;
    accessory->isDetached_ = true;
    announce(kAccessoryDidDisconnectNotification, accessory);
}

std::vector<std::shared_ptr<Accessory>> AccessoryManager::connectedAccessories() const
{
    const std::lock_guard lock(mutex_);
    return accessories_;
}

void AccessoryManager::announce(const char* notification, const std::shared_ptr<Accessory>& accessory) const
{
    if (!notificationsEnabled_)
        return;
    postToMainQueue([notification, accessory] {
        NotificationCenter::shared().post(notification, {}, {{kAccessoryKey, accessory}});
    });
}

} // namespace skaldo
