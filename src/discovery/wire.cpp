#include "discovery/wire.h"

#include "platform/bytes.h"
#include "platform/net/ipv4.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <ranges>
#include <utility>

namespace skaldo::quilnamer {
namespace {

constexpr unsigned kByteBits = 8;
constexpr unsigned kVarIntBits = 7;
constexpr unsigned kVarIntContinues = 1U << kVarIntBits;
constexpr unsigned kLongestVarInt = 5;
constexpr int kDecimal = 10;

template <typename Integer>
Integer fromLittleEndian(std::span<const std::uint8_t> bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        value |= std::uint64_t{bytes[i]} << (kByteBits * i);
    return static_cast<Integer>(value);
}

template <typename Integer>
QNMData toLittleEndian(Integer value)
{
    QNMData bytes(sizeof value);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (kByteBits * i));
    return bytes;
}

} // namespace

std::span<const std::uint8_t> ByteSource::readBytes(std::size_t count)
{
    if (count > rest_.size()) {
        breakOff();
        return {};
    }
    return std::exchange(rest_, rest_.subspan(count)).first(count);
}

std::uint8_t ByteSource::readU8()
{
    return fromLittleEndian<std::uint8_t>(readBytes(sizeof(std::uint8_t)));
}

std::uint16_t ByteSource::readU16()
{
    return fromLittleEndian<std::uint16_t>(readBytes(sizeof(std::uint16_t)));
}

std::uint32_t ByteSource::readU32()
{
    return fromLittleEndian<std::uint32_t>(readBytes(sizeof(std::uint32_t)));
}

std::int32_t ByteSource::readVarInt()
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < kLongestVarInt; ++i) {
        const unsigned byte = readU8();
        value |= std::uint64_t{byte % kVarIntContinues} << (kVarIntBits * i);
        if (isBroken_ || !std::in_range<std::int32_t>(value))
            break;
        if (byte < kVarIntContinues)
            return static_cast<std::int32_t>(value);
    }
    breakOff();
    return 0;
}

std::optional<std::string> ByteSource::readString(std::size_t length)
{
    return textFromBytes(asChars(readBytes(length)), TextEncoding::Utf8);
}

std::optional<std::string> ByteSource::readString()
{
    return readString(readVarInt());
}

std::string ByteSource::readAddress()
{
    return addressFromData(readBytes(kAddressSize));
}

void ByteSource::breakOff()
{
    rest_ = {};
    isBroken_ = true;
}

std::uint64_t readU64(std::span<const std::uint8_t> bytes)
{
    return bytes.size() == sizeof(std::uint64_t) ? fromLittleEndian<std::uint64_t>(bytes)
                                                 : std::numeric_limits<std::uint64_t>::max();
}

QNMData makeU8(std::uint8_t value)
{
    return toLittleEndian(value);
}

QNMData makeU16(std::uint16_t value)
{
    return toLittleEndian(value);
}

QNMData makeU32(std::uint32_t value)
{
    return toLittleEndian(value);
}

QNMData makeU64(std::uint64_t value)
{
    return toLittleEndian(value);
}

QNMData makeVarInt(std::size_t value)
{
    QNMData bytes;
    for (; value >= kVarIntContinues; value >>= kVarIntBits)
        bytes.push_back(static_cast<std::uint8_t>(value | kVarIntContinues));
    bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

QNMData makeString(std::string_view text)
{
    auto bytes = makeVarInt(text.size());
    append(bytes, asBytes(text));
    return bytes;
}

void append(QNMData& data, std::span<const std::uint8_t> more)
{
    std::ranges::copy(more, std::back_inserter(data));
}

std::string addressFromData(std::span<const std::uint8_t> bytes)
{
    return formatIpv4(bytes.size() == kAddressSize ? fromLittleEndian<Ipv4Address>(bytes) : 0);
}

std::optional<QNMData> dataFromAddressString(std::string_view text)
{
    QNMData bytes(kAddressSize);
    if (text.empty())
        return bytes;
    if (std::ranges::count(text, '.') != kAddressSize - 1)
        return std::nullopt;

    for (auto& byte : std::views::reverse(bytes)) {
        const std::string part(text.substr(0, text.find('.')));
        byte = static_cast<std::uint8_t>(std::strtol(part.c_str(), nullptr, kDecimal));
        text.remove_prefix(std::min(part.size() + 1, text.size()));
    }
    return bytes;
}

} // namespace skaldo::quilnamer
