/**
 * The typed records that QuilNamer packets are made of. Most applications need only <skaldo/discovery.h>.
 *
 * Records take no locks: one that is no longer changed may be read on any thread. No accessor fails: text that is not
 * UTF-8 reads as empty, and a payload too short for its kind gives the kind's default. Addresses are dotted text.
 */
#pragma once

#include <skaldo/export.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace skaldo {

using QNMData = std::vector<std::uint8_t>;

/** A received record may have a type that is not listed. */
enum class QNMRecordType : std::int32_t {
    None = 0,
    KnownSystems = 1,
    Credentials = 2,
    DeviceType = 32,
    MacAddress = 33,
    HostName = 34,
    IPAddress = 35,
    NetworkSettings = 36,
    ModelNumber = 37,
    SerialNumber = 38,
    FirmwareVersion = 39,
    Description = 40,
    GroupName = 41,
    OrderingNumber = 42,
    Services = 43,
    LanguageID = 44,
    Comments = 45,
};

class SKALDO_EXPORT QNMQuilNamerRecord {
public:
    explicit QNMQuilNamerRecord(QNMRecordType type, QNMData data = {}) : type_(type), data_(std::move(data)) {}
    virtual ~QNMQuilNamerRecord() = default;

    QNMRecordType type() const { return type_; }

    /** The payload. */
    virtual QNMData data() const { return data_; }
    virtual void setData(QNMData data) { data_ = std::move(data); }
    int length() const { return static_cast<int>(data().size()); }

    /** Type, length and payload, as they travel. */
    QNMData createPacketBuffer() const;

protected:
    std::string text() const;
    void setText(const std::string& text);

private:
    QNMRecordType type_;
    QNMData data_;
};

template <QNMRecordType Type>
class SKALDO_EXPORT QNMRecordOfType : public QNMQuilNamerRecord {
public:
    static constexpr QNMRecordType kType = Type;

    QNMRecordOfType() : QNMQuilNamerRecord(Type) {}
};

using QNMNoneRecord = QNMRecordOfType<QNMRecordType::None>;
using QNMKnownSystemsRecord = QNMRecordOfType<QNMRecordType::KnownSystems>;
using QNMGroupNameRecord = QNMRecordOfType<QNMRecordType::GroupName>;
using QNMOrderingNumberRecord = QNMRecordOfType<QNMRecordType::OrderingNumber>;
using QNMLanguageIDRecord = QNMRecordOfType<QNMRecordType::LanguageID>;

/** Holds the two texts, and scrambles them anew for each data(); see <skaldo/quilnamer_scrambler.h>. */
class SKALDO_EXPORT QNMCredentialsRecord : public QNMRecordOfType<QNMRecordType::Credentials> {
public:
    const std::string& username() const { return username_; }
    void setUsername(std::string username) { username_ = std::move(username); }
    const std::string& password() const { return password_; }
    void setPassword(std::string password) { password_ = std::move(password); }

    QNMData data() const override;
    void setData(QNMData data) override;

private:
    std::string username_;
    std::string password_;
};

class SKALDO_EXPORT QNMDeviceTypeRecord : public QNMRecordOfType<QNMRecordType::DeviceType> {
public:
    std::int64_t deviceType() const;
    /** Only the low 16 bits travel. */
    void setDeviceType(std::int64_t deviceType);
};

class SKALDO_EXPORT QNMMacAddressRecord : public QNMRecordOfType<QNMRecordType::MacAddress> {
public:
    /** Such as "00:1A:2B:3C:4D:5E"; empty if the payload has fewer than six bytes. */
    std::string macAddressFormatted() const;
};

class SKALDO_EXPORT QNMIPAddressRecord : public QNMRecordOfType<QNMRecordType::IPAddress> {
public:
    std::string address() const;
    /** Text that has not four parts leaves an empty payload. */
    void setAddress(const std::string& address);
};

struct SKALDO_EXPORT QNMNetworkSettings {
    bool isDHCPBased = true;
    bool isLinkLocalIp = false;
    std::string subNetMask = "255.255.0.0";
    std::string gateway = "0.0.0.0";
    std::string dnsServer = "0.0.0.0";
    std::string domain;

    static QNMNetworkSettings settingsWithData(const QNMData& data);
    /** An address that has not four parts is written as 0.0.0.0. */
    QNMData networkSettingsAsData() const;

    bool operator==(const QNMNetworkSettings&) const = default;
};

class SKALDO_EXPORT QNMNetworkSettingsRecord : public QNMRecordOfType<QNMRecordType::NetworkSettings> {
public:
    QNMNetworkSettings settings() const { return QNMNetworkSettings::settingsWithData(data()); }
    void setSettings(const QNMNetworkSettings& settings) { setData(settings.networkSettingsAsData()); }
};

inline constexpr char kQNMDiscoveryService[] = "quilnamer-udp";
inline constexpr char kQNMTelnetService[] = "telnet";
inline constexpr char kQNMHttpService[] = "http";

class SKALDO_EXPORT QNMServicesRecord : public QNMRecordOfType<QNMRecordType::Services> {
public:
    /** Ports by the name of their service. */
    using Services = std::map<std::string, int>;

    /** The entries that are whole and whose names are UTF-8. */
    Services services() const;
    void setServices(const Services& services);
};

class SKALDO_EXPORT QNMHostNameRecord : public QNMRecordOfType<QNMRecordType::HostName> {
public:
    std::string hostName() const { return text(); }
    void setHostName(const std::string& hostName) { setText(hostName); }
};

class SKALDO_EXPORT QNMModelNumberRecord : public QNMRecordOfType<QNMRecordType::ModelNumber> {
public:
    std::string modelNumber() const { return text(); }
    void setModelNumber(const std::string& modelNumber) { setText(modelNumber); }
};

class SKALDO_EXPORT QNMSerialNumberRecord : public QNMRecordOfType<QNMRecordType::SerialNumber> {
public:
    std::string serialNumber() const { return text(); }
    void setSerialNumber(const std::string& serialNumber) { setText(serialNumber); }
};

class SKALDO_EXPORT QNMFirmwareVersionRecord : public QNMRecordOfType<QNMRecordType::FirmwareVersion> {
public:
    std::string firmwareVersion() const { return text(); }
    void setFirmwareVersion(const std::string& firmwareVersion) { setText(firmwareVersion); }
};

class SKALDO_EXPORT QNMDescriptionRecord : public QNMRecordOfType<QNMRecordType::Description> {
public:
    std::string description() const { return text(); }
    void setDescription(const std::string& description) { setText(description); }
};

class SKALDO_EXPORT QNMCommentsRecord : public QNMRecordOfType<QNMRecordType::Comments> {
public:
    std::string comment() const { return text(); }
    void setComment(const std::string& comment) { setText(comment); }
};

} // namespace skaldo
