#include <skaldo/discovery.h>

#include "platform/log.h"
#include "platform/net/ipv4.h"
#include "platform/net/udp_socket.h"
#include "platform/task_queue.h"

#include <algorithm>
#include <set>

namespace skaldo {
namespace {

constexpr char kFullBroadcastAddress[] = "255.255.255.255";
constexpr std::string_view kLocalInterfacePrefix = "en";
constexpr Seconds kSendTimeout{5};
constexpr Seconds kFullBroadcastDelay{0.5};
constexpr int kFirstTag = 100;

bool reachesReaders(const NetworkInterface& interface)
{
    return interface.broadcast && !interface.isLoopback && interface.name.starts_with(kLocalInterfacePrefix);
}

/** The interface whose subnet is searched. A socket that is bound to one cannot reach the subnet of another. */
std::optional<NetworkInterface> localInterface(const std::string& boundInterface)
{
    if (!boundInterface.empty()) {
        if (auto bound = findNetworkInterface(boundInterface); bound && reachesReaders(*bound))
            return bound;
    }
    const auto interfaces = networkInterfaces();
    const auto first = std::ranges::find_if(interfaces, reachesReaders);
    return first == interfaces.end() ? std::nullopt : std::optional(*first);
}

QNMScope scopeOf(const QNMQuilNamerDevice& device, const std::optional<NetworkInterface>& local)
{
    if (device.isLinkLocalIP)
        return QNMScope::LinkLocal;
    if (!local)
        return QNMScope::Undetermined;
    const Ipv4Address differences = parseIpv4(device.ipAddress).value_or(0) ^ *local->broadcast;
    return (differences & local->netmask) == 0 ? QNMScope::SameSubnet : QNMScope::OtherSubnet;
}

bool succeeded(std::string_view step, const std::optional<Error>& error)
{
    if (error)
        logMessage("{} failed: {}", step, error->description());
    return !error;
}

} // namespace

/** A delegate may close or release the discoverer, so calling it is the last thing that each of these does. */
struct QNMEthernetSystemDiscoverer::State {
    std::weak_ptr<QNMSystemDiscoveredDelegate> delegate;
    std::weak_ptr<QNMPacketReceivedDelegate> packetReceivedDelegate;
    std::int64_t deviceTypeFilter = 0;
    /** The readers that have answered the current query, whether they passed the filter or not. */
    std::set<std::string> seenMacAddresses;
    std::string boundInterface;
    int broadcastId = 0;
    std::unique_ptr<UdpSocket> socket;

    UdpSocket::Events socketEvents()
    {
        return {
            .received = [this](auto datagram, Ipv4Address sender, int port) { receive(datagram, sender, port); },
            .sent = [](int tag) { logMessage("Send success: {}", tag); },
            .sendFailed = [](int tag,
                             const Error& error) { logMessage("Send failed: {} Err: {}", tag, error.description()); },
            .closed =
                [this](const Error& error) {
                    logMessage("UDP Socket closed with error: {}", error.description());
                    socket.reset();
                },
        };
    }

    void receive(std::span<const std::uint8_t> datagram, Ipv4Address sender, int port)
    {
        const auto host = formatIpv4(sender);
        logMessage("Data received from: {}:{} (null)", host, port);

        // Our own broadcasts come back to us.
        const auto local = localInterface(boundInterface);
        if (local && local->address == sender)
            return;
        const auto packet = QNMQuilNamerPacket::readFromData(datagram);
        if (!packet)
            return;

        if (packet->command() == QNMCommand::Hello) {
            auto device = deviceFromHelloPacket(*packet);
            device.scope = scopeOf(device, local);
            reportOnce(device);
        } else if (const auto receiver = packetReceivedDelegate.lock()) {
            receiver->quilnamerPacketReceived(*packet, {{kQNMIpAddressKey, host}});
        }
    }

    void reportOnce(const QNMQuilNamerDevice& device)
    {
        if (device.macAddressFormatted.empty() || !seenMacAddresses.insert(device.macAddressFormatted).second)
            return;
        const auto receiver = delegate.lock();
        if (receiver && (device.deviceType & deviceTypeFilter) == deviceTypeFilter)
            receiver->deviceDiscovered(device);
    }
};

std::shared_ptr<QNMEthernetSystemDiscoverer>
QNMEthernetSystemDiscoverer::ethernetSystemDiscovererWithDelegate(std::weak_ptr<QNMSystemDiscoveredDelegate> delegate)
{
    std::shared_ptr<QNMEthernetSystemDiscoverer> discoverer(new QNMEthernetSystemDiscoverer);
    discoverer->setDelegate(std::move(delegate));
    return discoverer;
}

QNMEthernetSystemDiscoverer::QNMEthernetSystemDiscoverer() : state_(std::make_unique<State>()) {}

QNMEthernetSystemDiscoverer::~QNMEthernetSystemDiscoverer() = default;

void QNMEthernetSystemDiscoverer::setDelegate(std::weak_ptr<QNMSystemDiscoveredDelegate> delegate)
{
    state_->delegate = std::move(delegate);
}

std::weak_ptr<QNMPacketReceivedDelegate> QNMEthernetSystemDiscoverer::packetReceivedDelegate() const
{
    return state_->packetReceivedDelegate;
}

void QNMEthernetSystemDiscoverer::setPacketReceivedDelegate(std::weak_ptr<QNMPacketReceivedDelegate> delegate)
{
    state_->packetReceivedDelegate = std::move(delegate);
}

std::int64_t QNMEthernetSystemDiscoverer::deviceTypeFilter() const
{
    return state_->deviceTypeFilter;
}

void QNMEthernetSystemDiscoverer::setDeviceTypeFilter(std::int64_t filter)
{
    state_->deviceTypeFilter = filter;
}

bool QNMEthernetSystemDiscoverer::openWithNetworkInterface(const std::string& interface)
{
    auto& socket = state_->socket;
    if (socket) {
        logMessage("Discovery is already started, please invoke stop method first.");
        return false;
    }
    socket = std::make_unique<UdpSocket>(state_->socketEvents());
    state_->boundInterface = interface;
    if (!succeeded("bindToPort", socket->bind(kQNMPort, interface)) ||
        !succeeded("beginReceiving", socket->beginReceiving()) ||
        !succeeded("enableBroadcast", socket->enableBroadcast()))
        return false;
    state_->broadcastId = kFirstTag;
    return true;
}

void QNMEthernetSystemDiscoverer::close()
{
    state_->socket.reset();
}

bool QNMEthernetSystemDiscoverer::startDeviceQueryWithDeviceTypeFilter(std::int64_t filter, bool discoverMisconfigured)
{
    if (!state_->socket || !state_->socket->isReceiving()) {
        logMessage("QuilNamer is not open");
        return false;
    }
    state_->deviceTypeFilter = filter;
    state_->seenMacAddresses.clear();
    sendIdentifyPacketWithFullBroadcast(false);
    if (discoverMisconfigured) {
        TaskQueue::main().asyncAfter(kFullBroadcastDelay,
                                     [self = shared_from_this()] { self->sendIdentifyPacketWithFullBroadcast(true); });
    }
    return true;
}

void QNMEthernetSystemDiscoverer::sendIdentifyPacketWithFullBroadcast(bool fullBroadcast)
{
    QNMIdentifyPacket packet;
    if (state_->deviceTypeFilter != 0) {
        QNMDeviceTypeRecord filter;
        filter.setDeviceType(state_->deviceTypeFilter);
        packet.addRecord(std::move(filter));
    }
    sendPacket(std::move(packet), fullBroadcast);
}

void QNMEthernetSystemDiscoverer::sendNetworkConfigurationToMacAddress(const QNMData& macAddress,
                                                                       const std::string& username,
                                                                       const std::string& password,
                                                                       const QNMNetworkConfiguration& configuration,
                                                                       bool fullBroadcast)
{
    // A mistyped address would travel as some other address, and could put the reader out of reach.
    for (const auto* address :
         {&configuration.ipAddress, &configuration.subNetMask, &configuration.gateway, &configuration.dns}) {
        if (!address->empty() && !parseIpv4(*address)) {
            logMessage("Network configuration not sent: \"{}\" is not an IPv4 address", *address);
            return;
        }
    }
    sendPacket(QNMIPAssignPacket(macAddress, username, password, configuration), fullBroadcast);
}

void QNMEthernetSystemDiscoverer::sendFlashPacketWithMacAddress(const QNMData& macAddress)
{
    sendPacket(QNMFlashPacket(macAddress), true);
}

void QNMEthernetSystemDiscoverer::sendRestartPacketToIpAddress(const std::string& ipAddress, const QNMData& macAddress,
                                                               const std::string& username, const std::string& password,
                                                               bool fullBroadcast)
{
    const QNMRestartPacket packet(macAddress, username, password);
    if (ipAddress.empty())
        sendPacket(packet, fullBroadcast);
    else
        sendPacket(packet, ipAddress);
}

void QNMEthernetSystemDiscoverer::sendPacket(QNMQuilNamerPacket packet, bool fullBroadcast)
{
    if (fullBroadcast) {
        packet.setFlags(packet.flags() | kQNMFullBroadcastFlag);
        sendPacket(packet, kFullBroadcastAddress);
    } else if (const auto local = localInterface(state_->boundInterface)) {
        sendPacket(packet, formatIpv4(*local->broadcast));
    }
}

void QNMEthernetSystemDiscoverer::sendPacket(const QNMQuilNamerPacket& packet, const std::string& ipAddress)
{
    if (state_->socket)
        state_->socket->send(packet.createPacketBuffer(), ipAddress, kQNMPort, kSendTimeout, state_->broadcastId++);
}

void QNMEthernetSystemDiscoverer::sendPacket(const QNMQuilNamerPacket& packet, const char* ipAddress)
{
    sendPacket(packet, std::string(ipAddress ? ipAddress : ""));
}

} // namespace skaldo
