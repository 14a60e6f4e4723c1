#include "discovery/records.h"

#include "platform/log.h"
#include "platform/text_encoding.h"

#include <skaldo/quilnamer_scrambler.h>

#include <fmt/format.h>

#include <algorithm>

namespace skaldo {

using namespace quilnamer;

namespace {

constexpr std::size_t kMacAddressSize = 6;

constexpr std::uint8_t kDhcpFlag = 0x01;
constexpr std::uint8_t kLinkLocalFlag = 0x02;
// The flags, three addresses and the length of the domain.
constexpr std::size_t kShortestFullSettings = 1 + 3 * kAddressSize + 1;

struct RecordClass {
    QNMRecordType type;
    std::unique_ptr<QNMQuilNamerRecord> (*make)();
};

template <typename Record>
constexpr RecordClass classOf()
{
    return {Record::kType, []() -> std::unique_ptr<QNMQuilNamerRecord> { return std::make_unique<Record>(); }};
}

constexpr RecordClass kRecordClasses[] = {
    classOf<QNMNoneRecord>(),         classOf<QNMKnownSystemsRecord>(),    classOf<QNMCredentialsRecord>(),
    classOf<QNMDeviceTypeRecord>(),   classOf<QNMMacAddressRecord>(),      classOf<QNMHostNameRecord>(),
    classOf<QNMIPAddressRecord>(),    classOf<QNMNetworkSettingsRecord>(), classOf<QNMModelNumberRecord>(),
    classOf<QNMSerialNumberRecord>(), classOf<QNMFirmwareVersionRecord>(), classOf<QNMDescriptionRecord>(),
    classOf<QNMGroupNameRecord>(),    classOf<QNMOrderingNumberRecord>(),  classOf<QNMServicesRecord>(),
    classOf<QNMLanguageIDRecord>(),   classOf<QNMCommentsRecord>(),
};

const RecordClass* findRecordClass(QNMRecordType type)
{
    const auto* found = std::ranges::find(kRecordClasses, type, &RecordClass::type);
    return found == std::end(kRecordClasses) ? nullptr : found;
}

std::string readScrambled(ByteSource& source)
{
    // Unscrambling drops the first byte, which in a forged text may be part of a longer character.
    auto text = AvEncrypt::decryptWithString(source.readString().value_or(""));
    return isValidUtf8(text) ? text : std::string();
}

} // namespace

std::unique_ptr<QNMQuilNamerRecord> quilnamer::readRecord(ByteSource& source)
{
    const QNMRecordType type{source.readVarInt()};
    const auto payload = source.readBytes(source.readVarInt());
    if (source.isBroken())
        return nullptr;

    const auto* recordClass = findRecordClass(type);
    if (!recordClass)
        logMessage("Unsupported record type found: {}", static_cast<int>(type));
    auto record = recordClass ? recordClass->make() : std::make_unique<QNMQuilNamerRecord>(type);
    record->setData({payload.begin(), payload.end()});
    return record;
}

bool quilnamer::hasRecordClass(QNMRecordType type)
{
    return findRecordClass(type) != nullptr;
}

QNMData QNMQuilNamerRecord::createPacketBuffer() const
{
    const auto payload = data();
    auto buffer = makeVarInt(static_cast<std::uint32_t>(type_));
    append(buffer, makeVarInt(payload.size()));
    append(buffer, payload);
    return buffer;
}

std::string QNMQuilNamerRecord::text() const
{
    return ByteSource(data_).readString(data_.size()).value_or("");
}

void QNMQuilNamerRecord::setText(const std::string& text)
{
    data_.assign(text.begin(), text.end());
}

QNMData QNMCredentialsRecord::data() const
{
    auto payload = makeString(AvEncrypt::encryptWithString(username_));
    append(payload, makeString(AvEncrypt::encryptWithString(password_)));
    return payload;
}

void QNMCredentialsRecord::setData(QNMData data)
{
    ByteSource source(data);
    username_ = readScrambled(source);
    password_ = readScrambled(source);
}

// The device type is the protocol's only big-endian number.
std::int64_t QNMDeviceTypeRecord::deviceType() const
{
    auto payload = data();
    if (payload.size() < sizeof(std::uint16_t))
        return 0;
    std::swap(payload[0], payload[1]);
    return ByteSource(payload).readU16();
}

void QNMDeviceTypeRecord::setDeviceType(std::int64_t deviceType)
{
    auto payload = makeU16(static_cast<std::uint16_t>(deviceType));
    std::ranges::reverse(payload);
    setData(std::move(payload));
}

std::string QNMMacAddressRecord::macAddressFormatted() const
{
    const auto payload = data();
    return fmt::format("{:02X}", fmt::join(ByteSource(payload).readBytes(kMacAddressSize), ":"));
}

std::string QNMIPAddressRecord::address() const
{
    return addressFromData(data());
}

void QNMIPAddressRecord::setAddress(const std::string& address)
{
    setData(dataFromAddressString(address).value_or(QNMData()));
}

QNMNetworkSettings QNMNetworkSettings::settingsWithData(const QNMData& data)
{
    QNMNetworkSettings settings;
    if (data.empty())
        return settings;

    ByteSource source(data);
    const auto flags = source.readU8();
    settings.isDHCPBased = (flags & kDhcpFlag) != 0;
    settings.isLinkLocalIp = (flags & kLinkLocalFlag) != 0;
    if (data.size() >= kShortestFullSettings) {
        settings.subNetMask = source.readAddress();
        settings.gateway = source.readAddress();
        settings.dnsServer = source.readAddress();
        // Read as one byte although it is written as a varint: the two agree below 128.
        settings.domain = source.readString(source.readU8()).value_or("");
    }
    return settings;
}

QNMData QNMNetworkSettings::networkSettingsAsData() const
{
    auto data = makeU8((isDHCPBased ? kDhcpFlag : 0) | (isLinkLocalIp ? kLinkLocalFlag : 0));
    // Each address has its four bytes whatever its text, or the reader would take the later fields for earlier ones.
    for (const auto* address : {&subNetMask, &gateway, &dnsServer})
        append(data, dataFromAddressString(*address).value_or(QNMData(kAddressSize)));
    append(data, makeString(domain));
    return data;
}

QNMServicesRecord::Services QNMServicesRecord::services() const
{
    const auto payload = data();
    Services services;
    for (ByteSource source(payload); source.hasBytes();) {
        const auto name = source.readString();
        const auto port = source.readU16();
        if (name && !source.isBroken())
            services[*name] = port;
    }
    return services;
}

void QNMServicesRecord::setServices(const Services& services)
{
    QNMData payload;
    for (const auto& [name, port] : services) {
        append(payload, makeString(name));
        append(payload, makeU16(static_cast<std::uint16_t>(port)));
    }
    setData(std::move(payload));
}

} // namespace skaldo
