#pragma once

#include <skaldo/quilnamer_records.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The field encodings of the protocol. Integers are little-endian, and addresses travel last octet first.
namespace skaldo::quilnamer {

inline constexpr std::size_t kAddressSize = 4;

/**
 * Reads fields one after the other. A field that is cut short or malformed reads as zero or empty and breaks the
 * source, which then has no bytes left; so a caller may read several fields and check once.
 */
class ByteSource {
public:
    explicit ByteSource(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

    bool hasBytes() const { return !rest_.empty(); }
    bool isBroken() const { return isBroken_; }

    std::span<const std::uint8_t> readBytes(std::size_t count);
    std::uint8_t readU8();
    std::uint16_t readU16();
    std::uint32_t readU32();
    /** Seven bits to a byte, the lowest first. At most five bytes, and below 2^31. */
    std::int32_t readVarInt();
    /** None if the bytes are not UTF-8. */
    std::optional<std::string> readString(std::size_t length);
    /** A varint and that many bytes. */
    std::optional<std::string> readString();
    std::string readAddress();

private:
    void breakOff();

    std::span<const std::uint8_t> rest_;
    bool isBroken_ = false;
};

/** All ones unless there are exactly eight bytes. */
std::uint64_t readU64(std::span<const std::uint8_t> bytes);

QNMData makeU8(std::uint8_t value);
QNMData makeU16(std::uint16_t value);
QNMData makeU32(std::uint32_t value);
QNMData makeU64(std::uint64_t value);
QNMData makeVarInt(std::size_t value);
QNMData makeString(std::string_view text);

void append(QNMData& data, std::span<const std::uint8_t> more);

/** "0.0.0.0" unless there are exactly four bytes. */
std::string addressFromData(std::span<const std::uint8_t> bytes);

/**
 * Zeros for empty text, and none unless there are four parts. Lenient otherwise: a part is the low 8 bits of the number
 * that it begins with. What a user typed goes through parseIpv4() first.
 */
std::optional<QNMData> dataFromAddressString(std::string_view text);

} // namespace skaldo::quilnamer
