#include <skaldo/quilnamer_packets.h>

#include "discovery/records.h"
#include "discovery/wire.h"
#include "platform/bytes.h"

namespace skaldo {

using namespace quilnamer;

namespace {

constexpr std::string_view kMagic = "QLNM";
constexpr std::uint8_t kVersion = 4;
constexpr QNMCommand kLastCommand = QNMCommand::ResetPassword;
constexpr char kDefaultUsername[] = "admin";

QNMMacAddressRecord macAddressRecord(const QNMData& macAddress)
{
    QNMMacAddressRecord record;
    record.setData(macAddress);
    return record;
}

QNMCredentialsRecord credentialsRecord(const std::string& username, const std::string& password)
{
    QNMCredentialsRecord record;
    record.setUsername(username.empty() ? kDefaultUsername : username);
    record.setPassword(username.empty() ? "" : password);
    return record;
}

/** Adds a record of the setter's class, filled through that setter. */
template <typename Record, typename Value>
void add(QNMQuilNamerPacket& packet, void (Record::*setter)(Value), std::type_identity_t<Value> value)
{
    Record record;
    (record.*setter)(value);
    packet.addRecord(std::move(record));
}

void addAnnouncement(QNMQuilNamerPacket& packet, const QNMAnnouncement& reader)
{
    add(packet, &QNMDeviceTypeRecord::setDeviceType, reader.deviceType);
    add(packet, &QNMModelNumberRecord::setModelNumber, reader.modelNumber);
    add(packet, &QNMDescriptionRecord::setDescription, reader.description);
    add(packet, &QNMFirmwareVersionRecord::setFirmwareVersion, reader.firmwareVersion);
    add(packet, &QNMSerialNumberRecord::setSerialNumber, reader.serialNumber);
    add(packet, &QNMHostNameRecord::setHostName, reader.hostName);
    add(packet, &QNMIPAddressRecord::setAddress, reader.ipAddress);
    packet.addRecord(macAddressRecord(reader.macAddress));
    add(packet, &QNMNetworkSettingsRecord::setSettings, reader.networkSettings);
    add(packet, &QNMServicesRecord::setServices,
        {{kQNMDiscoveryService, kQNMPort},
         {kQNMTelnetService, reader.skccTelnetPort},
         {kQNMHttpService, reader.skccHttpPort}});
}

} // namespace

std::optional<QNMQuilNamerPacket> QNMQuilNamerPacket::readFromData(std::span<const std::uint8_t> datagram)
{
    ByteSource source(datagram);
    if (asChars(source.readBytes(kMagic.size())) != kMagic || source.readU8() != kVersion)
        return std::nullopt;
    const auto flags = source.readU8();
    const auto command = source.readVarInt();
    if (command > static_cast<int>(kLastCommand))
        return std::nullopt;

    QNMQuilNamerPacket packet(static_cast<QNMCommand>(command));
    packet.flags_ = flags;
    packet.error_ = source.readVarInt();
    // The records run to the end of the datagram, whatever this says.
    packet.length_ = source.readVarInt();
    while (source.hasBytes())
        packet.records_.push_back(readRecord(source));
    if (source.isBroken())
        return std::nullopt;
    return packet;
}

std::optional<QNMData> QNMQuilNamerPacket::macAddress() const
{
    for (const auto& record : records_) {
        if (record->type() == QNMRecordType::MacAddress)
            return record->data();
    }
    return std::nullopt;
}

QNMData QNMQuilNamerPacket::createPacketBuffer() const
{
    QNMData body;
    for (const auto& record : records_)
        append(body, record->createPacketBuffer());

    QNMData buffer(kMagic.begin(), kMagic.end());
    append(buffer, QNMData{kVersion, flags_, static_cast<std::uint8_t>(command_), static_cast<std::uint8_t>(error_)});
    append(buffer, makeVarInt(body.size()));
    append(buffer, body);
    return buffer;
}

QNMHelloPacket::QNMHelloPacket(const QNMAnnouncement& announcement) : QNMQuilNamerPacket(QNMCommand::Hello)
{
    addAnnouncement(*this, announcement);
}

QNMBootupPacket::QNMBootupPacket(const QNMAnnouncement& announcement) : QNMQuilNamerPacket(QNMCommand::Bootup)
{
    addAnnouncement(*this, announcement);
}

QNMFlashPacket::QNMFlashPacket(const QNMData& macAddress) : QNMQuilNamerPacket(QNMCommand::Flash)
{
    addRecord(macAddressRecord(macAddress));
}

QNMRestartPacket::QNMRestartPacket(const QNMData& macAddress, const std::string& username, const std::string& password)
    : QNMQuilNamerPacket(QNMCommand::Restart)
{
    addRecord(credentialsRecord(username, password));
    addRecord(macAddressRecord(macAddress));
}

QNMIPAssignPacket::QNMIPAssignPacket(const QNMData& macAddress, const std::string& username,
                                     const std::string& password, const QNMNetworkConfiguration& configuration)
    : QNMQuilNamerPacket(QNMCommand::IPAssign)
{
    addRecord(macAddressRecord(macAddress));
    addRecord(credentialsRecord(username, password));
    add(*this, &QNMHostNameRecord::setHostName, configuration.hostName);

    QNMNetworkSettings settings;
    if (!configuration.useDHCP) {
        add(*this, &QNMIPAddressRecord::setAddress, configuration.ipAddress);
        settings = {.isDHCPBased = false,
                    .subNetMask = configuration.subNetMask,
                    .gateway = configuration.gateway,
                    .dnsServer = configuration.dns,
                    .domain = configuration.domainName};
    }
    add(*this, &QNMNetworkSettingsRecord::setSettings, settings);
}

} // namespace skaldo
