#include <skaldo/notification_center.h>

#include "platform/signal.h"

namespace skaldo {

struct NotificationCenter::Observers : Signal<Notification> {};

NotificationCenter::NotificationCenter() : observers_(std::make_unique<Observers>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::shared()
{
    // Never destroyed, so that it can be used during exit.
    static auto* const center = new NotificationCenter;
    return *center;
}

Subscription NotificationCenter::observe(std::string name, Observer observer)
{
    return observers_->observe([name = std::move(name), observer = std::move(observer)](const Notification& posted) {
        if (posted.name == name && observer)
            observer(posted);
    });
}

void NotificationCenter::post(std::string name, std::any object, UserInfo userInfo)
{
    observers_->emit({std::move(name), std::move(object), std::move(userInfo)});
}

} // namespace skaldo
