/**
 * The datagrams of QuilNamer, the discovery protocol. Most applications need only <skaldo/discovery.h>.
 *
 * A packet is a value whose copies share its records, which no longer change. The derived classes only build packets,
 * and add nothing that a copy as QNMQuilNamerPacket would lose. Only reading can fail. Empty text stands for absent.
 */
#pragma once

#include <skaldo/export.h>
#include <skaldo/quilnamer_records.h>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skaldo {

/** The UDP port on both sides. */
inline constexpr std::uint16_t kQNMPort = 1069;

/** The flag of a packet that is sent to 255.255.255.255. */
inline constexpr std::uint8_t kQNMFullBroadcastFlag = 0x40;

enum class QNMCommand : std::uint8_t {
    Noop = 0,
    Hello = 1,
    Identify = 2,
    Bootup = 3,
    IPAssign = 4,
    FactoryReset = 5,
    SetAttribute = 6,
    Flash = 7,
    QueryCache = 8,
    Restart = 9,
    GetAttribute = 10,
    ResetPassword = 11,
};

class SKALDO_EXPORT QNMQuilNamerPacket {
public:
    using Records = std::vector<std::shared_ptr<const QNMQuilNamerRecord>>;

    /** None for a foreign magic, version or command, and for a datagram that ends inside its header or a record. */
    static std::optional<QNMQuilNamerPacket> readFromData(std::span<const std::uint8_t> datagram);

    explicit QNMQuilNamerPacket(QNMCommand command) : command_(command) {}

    QNMCommand command() const { return command_; }
    std::uint8_t flags() const { return flags_; }
    void setFlags(std::uint8_t flags) { flags_ = flags; }
    int error() const { return error_; }
    /** Only the low 8 bits travel. */
    void setError(int error) { error_ = error; }
    /** The size of the records as a received header declares it; 0 in a built packet. */
    int length() const { return length_; }

    /** In a received packet, each record of a known type is of that type's class. */
    const Records& records() const { return records_; }

    template <std::derived_from<QNMQuilNamerRecord> Record>
    void addRecord(Record record)
    {
        records_.push_back(std::make_shared<const Record>(std::move(record)));
    }

    /** The first record of a class, or null. */
    template <std::derived_from<QNMQuilNamerRecord> Record>
    const Record* findRecord() const
    {
        for (const auto& each : records_) {
            if (const auto* record = dynamic_cast<const Record*>(each.get()))
                return record;
        }
        return nullptr;
    }

    /** The payload of the first MAC address record. */
    std::optional<QNMData> macAddress() const;

    QNMData createPacketBuffer() const;

private:
    QNMCommand command_;
    std::uint8_t flags_ = 0;
    int error_ = 0;
    int length_ = 0;
    Records records_;
};

template <QNMCommand Command>
class QNMPacketWithCommand : public QNMQuilNamerPacket {
public:
    QNMPacketWithCommand() : QNMQuilNamerPacket(Command) {}
};

using QNMNoopPacket = QNMPacketWithCommand<QNMCommand::Noop>;
using QNMIdentifyPacket = QNMPacketWithCommand<QNMCommand::Identify>;
using QNMFactoryResetPacket = QNMPacketWithCommand<QNMCommand::FactoryReset>;
using QNMSetAttributePacket = QNMPacketWithCommand<QNMCommand::SetAttribute>;
using QNMQueryCachePacket = QNMPacketWithCommand<QNMCommand::QueryCache>;
using QNMGetAttributePacket = QNMPacketWithCommand<QNMCommand::GetAttribute>;
using QNMResetPasswordPacket = QNMPacketWithCommand<QNMCommand::ResetPassword>;

/** What a reader announces about itself. */
struct QNMAnnouncement {
    std::string hostName;
    std::string ipAddress;
    QNMData macAddress;
    QNMNetworkSettings networkSettings;
    std::int64_t deviceType = 0;
    std::string modelNumber;
    std::string description;
    std::string firmwareVersion;
    std::string serialNumber;
    int skccTelnetPort = 0;
    int skccHttpPort = 0;
};

class SKALDO_EXPORT QNMHelloPacket : public QNMQuilNamerPacket {
public:
    explicit QNMHelloPacket(const QNMAnnouncement& announcement);
};

class SKALDO_EXPORT QNMBootupPacket : public QNMQuilNamerPacket {
public:
    explicit QNMBootupPacket(const QNMAnnouncement& announcement);
};

class SKALDO_EXPORT QNMFlashPacket : public QNMQuilNamerPacket {
public:
    explicit QNMFlashPacket(const QNMData& macAddress);
};

/** An empty user name stands for "admin" with the empty password, whatever password is given. */
class SKALDO_EXPORT QNMRestartPacket : public QNMQuilNamerPacket {
public:
    QNMRestartPacket(const QNMData& macAddress, const std::string& username, const std::string& password);
};

/** What a reader is told to use. With DHCP, only the host name travels. */
struct QNMNetworkConfiguration {
    std::string hostName;
    bool useDHCP = false;
    std::string ipAddress;
    std::string subNetMask;
    std::string gateway;
    std::string dns;
    std::string domainName;
};

/** The credentials are taken as by QNMRestartPacket. */
class SKALDO_EXPORT QNMIPAssignPacket : public QNMQuilNamerPacket {
public:
    QNMIPAssignPacket(const QNMData& macAddress, const std::string& username, const std::string& password,
                      const QNMNetworkConfiguration& configuration);
};

} // namespace skaldo
