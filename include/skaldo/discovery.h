/**
 * Finds readers on the local network and changes their network settings. To connect to a reader that was found, make a
 * session for its ipAddress and port.
 *
 * Call the discoverer on the main thread; its delegates are called on the main queue (see <skaldo/main_queue.h>). The
 * application owns the discoverer and the delegates, which are held weakly. Failures are logged, and opening and
 * starting a query also return false.
 */
#pragma once

#include <skaldo/export.h>
#include <skaldo/quilnamer_packets.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace skaldo {

/** Where a reader's address lies, seen from this machine's "en" interface (see <skaldo/network_interfaces.h>). */
enum class QNMScope {
    LinkLocal = 0,
    SameSubnet = 1,
    OtherSubnet = 2,
    /** The machine has no such interface. */
    Undetermined = 3,
};

/** A reader as its Hello packet describes it. What the packet leaves out stays empty, 0 or false. */
struct QNMQuilNamerDevice {
    std::int64_t deviceType = 0;
    /** Not filled by discovery. */
    std::string type;
    std::string name;
    std::string ipAddress;
    /** The TCP port of the command language. */
    int port = 0;
    std::string subnetMask;
    std::string defaultGateway;
    std::string macAddressFormatted;
    QNMData macAddress;
    std::string serialNumber;
    bool isDhcpEnabled = false;
    std::string modelNumber;
    std::string firmwareVersion;
    std::string systemDescription;
    bool isLinkLocalIP = false;
    std::string domain;
    std::string dnsServer;
    QNMScope scope = QNMScope::LinkLocal;
};

class SKALDO_EXPORT QNMQuilNamerDeviceTypeHelper {
public:
    /** The bits that the codes of all models share. */
    static constexpr std::int64_t kAnyModel = 1280;

    QNMQuilNamerDeviceTypeHelper() = delete;

    /** The code of a model such as "SK-21", in any letter case; kAnyModel for other text. */
    static std::int64_t fromSkaldoDeviceType(std::string_view modelName);
};

class SKALDO_EXPORT QNMSystemDiscoveredDelegate {
public:
    virtual ~QNMSystemDiscoveredDelegate() = default;

    /** Once for each reader and query. */
    virtual void deviceDiscovered(const QNMQuilNamerDevice& device) = 0;
};

using QNMPacketInfo = std::map<std::string, std::string>;

/** The sender's address in a QNMPacketInfo. */
inline constexpr char kQNMIpAddressKey[] = "ipaddress";

class SKALDO_EXPORT QNMPacketReceivedDelegate {
public:
    virtual ~QNMPacketReceivedDelegate() = default;

    /** Every packet but a Hello. */
    virtual void quilnamerPacketReceived(const QNMQuilNamerPacket& packet, const QNMPacketInfo& packetInfo) = 0;
};

class SKALDO_EXPORT QNMEthernetSystemDiscoverer : public std::enable_shared_from_this<QNMEthernetSystemDiscoverer> {
public:
    static std::shared_ptr<QNMEthernetSystemDiscoverer>
    ethernetSystemDiscovererWithDelegate(std::weak_ptr<QNMSystemDiscoveredDelegate> delegate);

    /** Leaves the scope unset. */
    static QNMQuilNamerDevice deviceFromHelloPacket(const QNMQuilNamerPacket& packet);

    ~QNMEthernetSystemDiscoverer();

    void setDelegate(std::weak_ptr<QNMSystemDiscoveredDelegate> delegate);
    std::weak_ptr<QNMPacketReceivedDelegate> packetReceivedDelegate() const;
    void setPacketReceivedDelegate(std::weak_ptr<QNMPacketReceivedDelegate> delegate);

    /** A reader is reported if its device type has all of these bits. */
    std::int64_t deviceTypeFilter() const;
    void setDeviceTypeFilter(std::int64_t filter);

    /**
     * Takes UDP port 1069 on one interface, given by name or address, or on all of them. "The subnet" below is that of
     * the interface given, if it is an "en" interface, and else that of the first "en" interface. Call close() before
     * opening again, even after a failure.
     */
    bool openWithNetworkInterface(const std::string& interface = {});
    void close();

    /**
     * Asks the subnet, and reports readers until the next query or close(). `discoverMisconfigured` also asks by full
     * broadcast half a second later, which reaches readers whose address belongs to another subnet.
     */
    bool startDeviceQueryWithDeviceTypeFilter(std::int64_t filter, bool discoverMisconfigured = false);
    void sendIdentifyPacketWithFullBroadcast(bool fullBroadcast);

    /**
     * Sends nothing unless each address is empty or four decimals from 0 to 255. An empty user name stands for "admin"
     * with the empty password.
     */
    void sendNetworkConfigurationToMacAddress(const QNMData& macAddress, const std::string& username,
                                              const std::string& password, const QNMNetworkConfiguration& configuration,
                                              bool fullBroadcast = false);
    /** Always by full broadcast. */
    void sendFlashPacketWithMacAddress(const QNMData& macAddress);
    /** By broadcast if `ipAddress` is empty. */
    void sendRestartPacketToIpAddress(const std::string& ipAddress, const QNMData& macAddress,
                                      const std::string& username, const std::string& password,
                                      bool fullBroadcast = false);

    /** To 255.255.255.255, or to the subnet; without an "en" interface the latter sends nothing. */
    void sendPacket(QNMQuilNamerPacket packet, bool fullBroadcast);
    void sendPacket(const QNMQuilNamerPacket& packet, const std::string& ipAddress);
    /** Keeps a string literal from being taken for `true`. */
    void sendPacket(const QNMQuilNamerPacket& packet, const char* ipAddress);

private:
    struct State;

    QNMEthernetSystemDiscoverer();

    std::unique_ptr<State> state_;
};

} // namespace skaldo
