/**
 * How a host offers the library devices that are attached to the machine, over a cable or a radio link of its own.
 *
 * Threads: any thread may use the manager. The library calls an Accessory on the main thread, and its streams off it.
 * Ownership: the manager shares ownership of an accessory from attach() to detach(); sessions refer to it weakly. A
 * stream is the library's, and may be closed a moment after its session has gone.
 * Errors: a link that breaks, also by unplugging, is reported by its stream.
 */
#pragma once

#include <skaldo/byte_stream.h>
#include <skaldo/export.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo {

class SKALDO_EXPORT Accessory {
public:
    virtual ~Accessory() = default;

    /** For logs. */
    virtual std::string name() const = 0;
    virtual std::vector<std::string> protocolStrings() const = 0;

    /** A new stream, not yet opened, that speaks the protocol; null if there can be none now. */
    virtual std::unique_ptr<ByteStream> openSession(std::string_view protocol) = 0;

    /** Whether it has been detached from the manager, and not attached again. */
    bool isDetached() const { return isDetached_; }

private:
    friend class AccessoryManager;

    std::atomic<bool> isDetached_ = false;
};

/** Posted on the main queue, for accessories of every kind, while the manager's notifications are enabled. */
inline constexpr char kAccessoryDidConnectNotification[] = "AccessoryDidConnect";
inline constexpr char kAccessoryDidDisconnectNotification[] = "AccessoryDidDisconnect";
/** Where the user info of a notification holds its std::shared_ptr<Accessory>. */
inline constexpr char kAccessoryKey[] = "accessory";

class SKALDO_EXPORT AccessoryManager {
public:
    static AccessoryManager& shared();

    /** Attaching twice, and detaching what is not attached, has no effect. */
    void attach(const std::shared_ptr<Accessory>& accessory);
    void detach(const std::shared_ptr<Accessory>& accessory);

    /** In the order in which they were attached. */
    std::vector<std::shared_ptr<Accessory>> connectedAccessories() const;

    void setNotificationsEnabled(bool enabled) { notificationsEnabled_ = enabled; }

private:
    AccessoryManager() = default;

    void announce(const char* notification, const std::shared_ptr<Accessory>& accessory) const;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Accessory>> accessories_;
    std::atomic<bool> notificationsEnabled_ = false;
};

} // namespace skaldo
