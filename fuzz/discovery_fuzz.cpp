// The input is one datagram.

#include "fuzz_input.h"

#include "platform/bytes.h"
#include "platform/net/ipv4.h"
#include "platform/text_encoding.h"

#include <skaldo/discovery.h>
#include <skaldo/quilnamer_scrambler.h>

#include <utility>

namespace skaldo::test {
namespace {

void checkDevice(const QNMQuilNamerDevice& device)
{
    for (const auto* text : {&device.name, &device.modelNumber, &device.serialNumber, &device.firmwareVersion,
                             &device.systemDescription, &device.domain, &device.macAddressFormatted})
        require(isValidUtf8(*text), "a device's texts are UTF-8");
    // An address may be left empty, but one that is given must parse as IPv4.
    for (const auto* address : {&device.ipAddress, &device.subnetMask, &device.defaultGateway, &device.dnsServer})
        require(address->empty() || parseIpv4(*address), "a device's addresses are well-formed");
    // in_range compares by value, so 65536 fails here, whereas a cast would have turned it into 0.
    require(std::in_range<std::uint16_t>(device.port), "a device's port has 16 bits");
}

/** Credentials are scrambled anew each time, so their payloads differ. */
bool saySame(const QNMQuilNamerRecord& left, const QNMQuilNamerRecord& right)
{
    // The casts give null for other kinds of record. Unless both sides hold credentials, type and
    // raw data are compared instead.
    const auto* leftLogin = dynamic_cast<const QNMCredentialsRecord*>(&left);
    const auto* rightLogin = dynamic_cast<const QNMCredentialsRecord*>(&right);
    if (leftLogin && rightLogin)
        return leftLogin->username() == rightLogin->username() && leftLogin->password() == rightLogin->password();
    return left.type() == right.type() && left.data() == right.data();
}

// Takes the packet by value, since setError changes it and the caller's packet should stay as it
// was read.
void checkRewriting(QNMQuilNamerPacket packet)
{
    packet.setError(0); // It is read as a varint, but written as one byte.
    const auto reread = QNMQuilNamerPacket::readFromData(packet.createPacketBuffer());
    // Testing reread first guards the calls after it, and as require aborts on failure, the next
    // check can use it without another test.
    require(reread && reread->command() == packet.command() && reread->flags() == packet.flags(),
            "the header survives writing");
    // Compares in order and in number, so a lost, added or moved record fails too.
    require(std::ranges::equal(reread->records(), packet.records(),
                               [](const auto& left, const auto& right) { return saySame(*left, *right); }),
            "the records survive writing");

    if (const auto* record = packet.findRecord<QNMServicesRecord>()) {
        QNMServicesRecord rewritten;
        rewritten.setServices(record->services());
        require(rewritten.services() == record->services(), "the services survive writing");
    }
}

} // namespace
} // namespace skaldo::test

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace skaldo;
    using namespace skaldo::test;

    const std::span datagram(data, size);
    // Runs on any input, even an empty one, before it is known whether the datagram parses.
    require(AvEncrypt::decryptWithDataAsString(AvEncrypt::encryptWithData(datagram)) == asChars(datagram),
            "scrambling is reversible");

    // A datagram that is refused is no finding. One that parses goes through both checks whatever
    // its command, so deviceFromHelloPacket also gets packets of other kinds.
    if (const auto packet = QNMQuilNamerPacket::readFromData(datagram)) {
        checkDevice(QNMEthernetSystemDiscoverer::deviceFromHelloPacket(*packet));
        checkRewriting(*packet);
    }
    return 0;
}
