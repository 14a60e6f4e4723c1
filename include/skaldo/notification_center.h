/**
 * Named events between the library and the host, process-wide.
 *
 * Any thread may post and observe. Observers run on the posting thread, in the order in which they were added, before
 * post() returns; they may themselves post, observe and cancel. An observer lives as long as its Subscription, the
 * shared centre as long as the process. Nothing here fails.
 */
#pragma once

#include <skaldo/error.h>
#include <skaldo/export.h>
#include <skaldo/subscription.h>

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace skaldo {

struct Notification {
    std::string name;
    /** The sender or the payload; the notification's name says which, and of what type. */
    std::any object;
    UserInfo userInfo;
};

class SKALDO_EXPORT NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& shared();

    Subscription observe(std::string name, Observer observer);
    void post(std::string name, std::any object = {}, UserInfo userInfo = {});

private:
    struct Observers;

    NotificationCenter();
    ~NotificationCenter();

    std::unique_ptr<Observers> observers_;
};

} // namespace skaldo
