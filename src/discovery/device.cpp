#include <skaldo/discovery.h>

#include "discovery/records.h"
#include "platform/log.h"

#include <algorithm>

namespace skaldo {
namespace {

constexpr int kDefaultTelnetPort = 23;

struct ModelRow {
    std::string_view name;
    std::int64_t deviceType;
};

constexpr ModelRow kModels[] = {
    {"SK-11", 1295}, {"SK-12", 1301}, {"SK-21", 1290}, {"SK-22", 1290}, {"SK-23", 1290},
    {"SK-31", 1307}, {"SK-32", 1307}, {"SK-33", 1307}, {"SK-41", 1293}, {"SK-51", 1299},
    {"SK-52", 1304}, {"KR-70", 1309}, {"KR-75", 1312}, {"KR-76", 1312},
};

/** Whatever the host's locale. */
char upperCase(char character)
{
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

/** By payload and not by cast, because a packet that an application built may hold plain records of any type. */
template <typename Record>
Record as(const QNMQuilNamerRecord& record)
{
    Record typed;
    typed.setData(record.data());
    return typed;
}

void takeSettings(QNMQuilNamerDevice& device, const QNMNetworkSettings& settings)
{
    device.isDhcpEnabled = settings.isDHCPBased;
    device.isLinkLocalIP = settings.isLinkLocalIp;
    device.subnetMask = settings.subNetMask;
    device.defaultGateway = settings.gateway;
    device.dnsServer = settings.dnsServer;
    device.domain = settings.domain;
}

int telnetPort(const QNMServicesRecord::Services& services)
{
    const auto telnet = services.find(kQNMTelnetService);
    return telnet == services.end() ? kDefaultTelnetPort : telnet->second;
}

void takeRecord(QNMQuilNamerDevice& device, const QNMQuilNamerRecord& record)
{
    using enum QNMRecordType;
    switch (record.type()) {
    case DeviceType: device.deviceType = as<QNMDeviceTypeRecord>(record).deviceType(); break;
    case HostName: device.name = as<QNMHostNameRecord>(record).hostName(); break;
    case IPAddress: device.ipAddress = as<QNMIPAddressRecord>(record).address(); break;
    case NetworkSettings: takeSettings(device, as<QNMNetworkSettingsRecord>(record).settings()); break;
    case ModelNumber: device.modelNumber = as<QNMModelNumberRecord>(record).modelNumber(); break;
    case SerialNumber: device.serialNumber = as<QNMSerialNumberRecord>(record).serialNumber(); break;
    case FirmwareVersion: device.firmwareVersion = as<QNMFirmwareVersionRecord>(record).firmwareVersion(); break;
    case Description: device.systemDescription = as<QNMDescriptionRecord>(record).description(); break;
    case Services: device.port = telnetPort(as<QNMServicesRecord>(record).services()); break;
    case MacAddress:
        device.macAddress = record.data();
        device.macAddressFormatted = as<QNMMacAddressRecord>(record).macAddressFormatted();
        break;
    default:
        if (!quilnamer::hasRecordClass(record.type()))
            logMessage("Received an unknow packet type {}", static_cast<int>(record.type()));
    }
}

} // namespace

QNMQuilNamerDevice QNMEthernetSystemDiscoverer::deviceFromHelloPacket(const QNMQuilNamerPacket& packet)
{
    QNMQuilNamerDevice device;
    for (const auto& record : packet.records())
        takeRecord(device, *record);
    return device;
}

std::int64_t QNMQuilNamerDeviceTypeHelper::fromSkaldoDeviceType(std::string_view modelName)
{
    for (const auto& model : kModels) {
        if (std::ranges::equal(modelName, model.name, {}, upperCase))
            return model.deviceType;
    }
    return kAnyModel;
}

} // namespace skaldo
