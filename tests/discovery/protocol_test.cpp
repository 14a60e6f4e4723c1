/*
 * Pins the bytes of the discovery protocol: number and address encodings, the block of network
 * settings, the scrambling of credentials, and whole packets with their records. Most tests
 * compare with literal bytes, and hellos are also turned into devices, which shows what becomes of
 * absent, repeated or malformed records. The random source and settings of the scrambler outlast a
 * test, so tests that change them use the Scrambler fixture, which resets both.
 */
#include "discovery/fakes.h"
#include "discovery/wire.h"
#include "support/platform/captured_log.h"

#include <skaldo/quilnamer_scrambler.h>
#include <skaldo/random_source.h>

#include <gmock/gmock.h>

#include <random>
#include <set>

namespace skaldo::test {
namespace {

using namespace quilnamer;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::FieldsAre;

// For bytes that must be readable: value() throws if no packet comes out, which fails the test.
QNMQuilNamerPacket read(const QNMData& bytes)
{
    return QNMQuilNamerPacket::readFromData(bytes).value();
}

// The header declares a length of 00 whatever records follow. That works because a packet is read
// to the end of its data and not to its declared length.
QNMQuilNamerDevice deviceFrom(const std::string& records)
{
    return QNMEthernetSystemDiscoverer::deviceFromHelloPacket(read(datagram("04 00 01 00 00 " + records)));
}

// Each byte holds seven bits, lowest first, and its top bit says that more follow. 300 is 2 * 128
// + 44, so it becomes 2C with the top bit set, AC, and then 02.
TEST(Wire, VarintsTakeTheirShortestForm)
{
    const std::pair<int, const char*> cases[] = {
        {0, "00"},       {127, "7F"},      {128, "80 01"},      {300, "AC 02"},
        {1069, "AD 08"}, {16383, "FF 7F"}, {16384, "80 80 01"}, {INT32_MAX, "FF FF FF FF 07"},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(makeVarInt(value), hex(bytes));
        EXPECT_EQ(ByteSource(hex(bytes)).readVarInt(), value);
    }
}

TEST(Wire, NumbersAndAddressesTravelLowestByteFirst)
{
    EXPECT_EQ(makeU16(1069), hex("2D 04"));
    EXPECT_EQ(makeU32(1), hex("01 00 00 00"));
    EXPECT_EQ(makeU64(0x8000'0000'0000'0102), hex("02 01 00 00 00 00 00 80"));
    EXPECT_EQ(ByteSource(hex("01 00 00 80")).readU32(), 0x8000'0001);
    EXPECT_EQ(readU64(hex("02 01 00 00 00 00 00 80")), 0x8000'0000'0000'0102);
    // Too few bytes give the highest value instead of an error.
    EXPECT_EQ(readU64(QNMData(7)), UINT64_MAX);
    EXPECT_EQ(makeString("é"), hex("02 C3 A9"));

    EXPECT_EQ(dataFromAddressString("192.168.0.10"), hex("0A 00 A8 C0"));
    // Each part keeps only its low byte, and stray characters around the digits are ignored: 256
    // becomes 00, " +1x" 01, -1 FF and the empty last part 00, written in reverse order.
    EXPECT_EQ(dataFromAddressString("256. +1x.-1."), hex("00 FF 01 00"));
    EXPECT_EQ(dataFromAddressString(""), hex("00 00 00 00"));
    // Three parts are refused, although a wholly empty string counts as 0.0.0.0.
    EXPECT_EQ(dataFromAddressString("10.0.0"), std::nullopt);
    EXPECT_EQ(addressFromData(hex("0A 00 A8 C0")), "192.168.0.10");
    EXPECT_EQ(addressFromData(hex("0A 00 A8 C0 01")), "0.0.0.0");
}

TEST(NetworkSettings, EveryFieldKeepsItsPlace)
{
    // One byte of flags, then mask, gateway and DNS server at four bytes each, then the domain
    // with its length. The defaults are DHCP, which is flag 1, and the mask 255.255.0.0.
    EXPECT_EQ(QNMNetworkSettings().networkSettingsAsData(), hex("01 00 00 FF FF 00 00 00 00 00 00 00 00 00"));

    QNMNetworkSettings settings{false, true, "255.255.255", "10.0.0.1", "10.0.0.2", "lan"};
    const auto bytes = hex("02 00 00 00 00 01 00 00 0A 02 00 00 0A 03 6C 61 6E");
    EXPECT_EQ(settings.networkSettingsAsData(), bytes);
    // The mask above has only three parts, so it was written as zeros and comes back as 0.0.0.0.
    settings.subNetMask = "0.0.0.0";
    EXPECT_EQ(QNMNetworkSettings::settingsWithData(bytes), settings);

    // Thirteen bytes end just before the length of the domain. Then only the flags are taken, and
    // the addresses stay at their defaults.
    EXPECT_EQ(QNMNetworkSettings::settingsWithData({bytes.begin(), bytes.begin() + 13}),
              (QNMNetworkSettings{.isDHCPBased = false, .isLinkLocalIp = true}));
}

// Puts the shared random source and settings back after each test, or later tests would scramble
// differently.
struct Scrambler : testing::Test {
    ~Scrambler() override
    {
        setRandomSource(nullptr);
        AvEncrypt::setSettings({});
    }
};

TEST_F(Scrambler, ShiftsByTheGeneratorOfItsSettings)
{
    // Seed 65 % 63 + 1 = 3, which is 'D'. From -3, times 3 plus 10 gives 1 (discarded), 13, 49, 157 and 481. Halved and
    // masked, the shifts are 6, 24, 14 and 16.
    setRandomSource([] { return 65; });
    ASSERT_TRUE(AvEncrypt::setSettings({.multiplier = 3, .addend = 10, .shift = 1, .mask = 0x1F}));
    // The leading D is the seed. A moves by 6 to G. The '-' is not in the alphabet and stays, but
    // it uses up the shift of 24. So 'a', at 26, moves by 14 to 'o', at 40, and '/', at 63, moves
    // by 16 and wraps round to 15, which is P.
    EXPECT_EQ(AvEncrypt::encryptWithString("A-a/"), "DG-oP");
    EXPECT_EQ(AvEncrypt::decryptWithString("DG-oP"), "A-a/");

    // An alphabet that is too short or repeats a character is refused, as is a shift of 32. A
    // refusal leaves the earlier settings in force, hence the multiplier of 3 below.
    EXPECT_FALSE(AvEncrypt::setSettings({.alphabet = "short"}));
    EXPECT_FALSE(AvEncrypt::setSettings({.alphabet = std::string(64, 'a')}));
    EXPECT_FALSE(AvEncrypt::setSettings({.shift = 32}));
    EXPECT_EQ(AvEncrypt::settings().multiplier, 3U);
}

TEST_F(Scrambler, IsReversibleUnderEverySeedAndNeverUsesSeedZero)
{
    // The seed is the random number % 63 + 1, so 0 to 62 give the seeds 1 to 63, and 63 gives 1
    // again. That is why 64 rounds make 63 different forms, none of which starts with A, the
    // character of seed 0.
    setRandomSource([next = 0U]() mutable { return next++; });
    // The s suffix keeps the text after the zero byte, which a plain C string would cut off.
    const auto text = "pass\0wörd 42/€"s;
    std::set<QNMData> forms;
    for (int i = 0; i < 64; ++i) {
        const auto scrambled = AvEncrypt::encryptWithData(QNMData(text.begin(), text.end()));
        EXPECT_NE(scrambled.front(), 'A');
        EXPECT_EQ(AvEncrypt::decryptWithData(scrambled), QNMData(text.begin(), text.end()));
        forms.insert(scrambled);
    }
    EXPECT_EQ(forms.size(), 63U);
    EXPECT_EQ(AvEncrypt::encryptWithString(""), "");
    EXPECT_EQ(AvEncrypt::decryptWithString("x"), "");
}

TEST_F(Scrambler, GivesThePacketsThatChangeAReaderTheirCredentials)
{
    // With these settings the text follows its seed character, 'B', unchanged.
    setRandomSource([] { return 0; });
    ASSERT_TRUE(AvEncrypt::setSettings({.mask = 0}));
    const std::string mac = " 21 06 00 1A 2B 3C 4D 5E ";

    // Without a user name the packet carries admin and an empty password, and the given password
    // is dropped.
    EXPECT_EQ(QNMRestartPacket(kMac, "", "ignored").createPacketBuffer(),
              datagram("04 00 09 00 12  02 08 06 42 61 64 6D 69 6E 00" + mac));

    QNMNetworkConfiguration configuration{.ipAddress = "10.0.0.7", .gateway = "10.0.0.1", .domainName = "x"};
    EXPECT_EQ(QNMIPAssignPacket(kMac, "u", "p", configuration).createPacketBuffer(),
              datagram("04 00 04 00 29" + mac + "02 06 02 42 75 02 42 70  22 00  23 04 07 00 00 0A " +
                       "24 0F 00 00 00 00 00 01 00 00 0A 00 00 00 00 01 78"));
    // With DHCP the address record disappears, and the settings fall back to the defaults, so the
    // gateway and domain given above are not sent. An empty password beside a given name leaves
    // that name in place.
    configuration.useDHCP = true;
    EXPECT_EQ(QNMIPAssignPacket(kMac, "u", "", configuration).createPacketBuffer(),
              datagram("04 00 04 00 20" + mac + "02 04 02 42 75 00  22 00 " +
                       "24 0E 01 00 00 FF FF 00 00 00 00 00 00 00 00 00"));
}

// Nearly every field has a value of its own, so a record that lands in the wrong field shows up.
const QNMAnnouncement kAnnouncement{
    "n", "192.168.0.10", kMac, {false, true, "255.255.255.0", "192.168.0.1", "8.8.4.4", "é"}, 1290, "m", "d", "f",
    "s", 1023,           80};

TEST(Hello, CarriesEverythingThatDescribesADevice)
{
    const auto bytes = QNMHelloPacket(kAnnouncement).createPacketBuffer();
    // The device type has its high byte first, 05 0A, but the ports have their low byte first: FF
    // 03 is 1023. The last record lists services as a name and a port, and the telnet entry
    // becomes the port of the device.
    EXPECT_EQ(bytes, datagram("04 00 01 00 55  20 02 05 0A  25 01 6D  28 01 64  27 01 66  26 01 73  22 01 6E "
                              "23 04 0A 00 A8 C0  21 06 00 1A 2B 3C 4D 5E "
                              "24 10 02 00 FF FF FF 01 00 A8 C0 04 04 08 08 02 C3 A9 "
                              "2B 20 04 68 74 74 70 50 00  0D 71 75 69 6C 6E 61 6D 65 72 2D 75 64 70 2D 04 "
                              "06 74 65 6C 6E 65 74 FF 03"));

    const auto device = QNMEthernetSystemDiscoverer::deviceFromHelloPacket(read(bytes));
    EXPECT_THAT(std::tie(device.deviceType, device.type, device.name, device.modelNumber, device.systemDescription,
                         device.firmwareVersion, device.serialNumber, device.macAddress, device.macAddressFormatted),
                FieldsAre(1290, "", "n", "m", "d", "f", "s", kMac, "00:1A:2B:3C:4D:5E"));
    EXPECT_THAT(std::tie(device.ipAddress, device.port, device.subnetMask, device.defaultGateway, device.dnsServer,
                         device.domain, device.isDhcpEnabled, device.isLinkLocalIP),
                FieldsAre("192.168.0.10", 1023, "255.255.255.0", "192.168.0.1", "8.8.4.4", "é", false, true));
}

TEST(Hello, MayLackRepeatOrGarbleRecords)
{
    // Without a list of services the port is 0. With a list that has no complete telnet entry it
    // is 23.
    EXPECT_EQ(deviceFrom("").port, 0);
    EXPECT_EQ(deviceFrom("").subnetMask, "");
    EXPECT_EQ(deviceFrom("2B 00").port, 23);
    EXPECT_EQ(deviceFrom("2B 08 06 74 65 6C 6E 65 74 FF").port, 23);
    // A service whose name is not valid text is skipped, and the telnet entry after it still
    // counts: 18 00 is 24.
    EXPECT_EQ(deviceFrom("2B 0D 01 FF 01 00 06 74 65 6C 6E 65 74 18 00").port, 24);
    // Of repeated names the last one counts.
    EXPECT_EQ(deviceFrom("22 01 61 22 01 62").name, "b");
    EXPECT_EQ(deviceFrom("22 01 FF").name, "");
    EXPECT_EQ(deviceFrom("20 01 05").deviceType, 0);

    const CapturedLog log;
    // Type 32, which is 50 in decimal, is logged twice, while 2D is passed over in silence.
    // Neither keeps the name from being read.
    EXPECT_EQ(deviceFrom("32 01 00  2D 01 63  22 01 61").name, "a");
    EXPECT_THAT(log.messages(), ElementsAre("Unsupported record type found: 50", "Received an unknow packet type 50"));
}

TEST(Packet, IsReadToItsEndWhateverLengthItDeclares)
{
    // Declares 127 bytes but holds 10, and writing it again puts the true length, 0A, in place.
    // The record of unknown type 64 is kept as it is, and of two MAC addresses the first counts.
    const auto packet = read(datagram("04 40 0B 05 7F  64 02 AB CD  21 01 01  21 01 02"));
    EXPECT_EQ(packet.length(), 127);
    EXPECT_EQ(packet.macAddress(), hex("01"));
    EXPECT_EQ(packet.createPacketBuffer(), datagram("04 40 0B 05 0A  64 02 AB CD  21 01 01  21 01 02"));
}

TEST(Packet, FlashNamesOnlyItsReader)
{
    QNMQuilNamerPacket flash = QNMFlashPacket(kMac);
    flash.setFlags(kQNMFullBroadcastFlag);
    EXPECT_EQ(flash.createPacketBuffer(), datagram("04 40 07 00 08 21 06 00 1A 2B 3C 4D 5E"));
}

TEST(Packet, ForeignAndBrokenDatagramsGiveNone)
{
    EXPECT_FALSE(QNMQuilNamerPacket::readFromData({}));
    EXPECT_FALSE(QNMQuilNamerPacket::readFromData(hex("4D 4E 4C 51 04 00 02 00 00")));
    // In order: a wrong first byte, an unknown command, command 258, which must not pass for its
    // low byte 02, no length, a cut length, a record without a length, a record longer than its
    // data, a record length of INT32_MAX, a length of 2 to the power of 31, which no longer fits,
    // and a number of six bytes.
    for (const char* rest : {"03 00 02 00 00", "04 00 0C 00 00", "04 00 82 02 00 00", "04 00 02 00", "04 00 02 00 80",
                             "04 00 02 00 01 22", "04 00 02 00 03 22 02 61", "04 00 02 00 06 22 FF FF FF FF 07",
                             "04 00 02 00 80 80 80 80 08", "04 00 02 00 80 80 80 80 80 00"})
        EXPECT_FALSE(QNMQuilNamerPacket::readFromData(datagram(rest))) << rest;
}

TEST(Packet, WhateverIsReadFromDamagedBytesCanBeWrittenAndReadAgain)
{
    // The default seed makes each run damage the same bytes. Odd rounds write only values below
    // 48, which favours small types and lengths over bytes that are refused at once.
    std::minstd_rand random;
    int readCount = 0;
    for (int i = 0; i < 5000; ++i) {
        auto bytes = QNMBootupPacket(kAnnouncement).createPacketBuffer();
        for (int damage = 0; damage < 3; ++damage)
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random() % (i % 2 ? 48 : 256));
        if (const auto packet = QNMQuilNamerPacket::readFromData(bytes); packet && packet->error() < 128) {
            ++readCount;
            QNMEthernetSystemDiscoverer::deviceFromHelloPacket(*packet);
            EXPECT_EQ(read(packet->createPacketBuffer()).records().size(), packet->records().size());
        }
    }
    // Guards against a test that passes because hardly any damaged packet was read.
    EXPECT_GT(readCount, 1000);
}

TEST(DeviceType, IsFoundByTheWholeModelNameInAnyCase)
{
    EXPECT_EQ(QNMQuilNamerDeviceTypeHelper::fromSkaldoDeviceType("sk-21"), 1290);
    EXPECT_EQ(QNMQuilNamerDeviceTypeHelper::fromSkaldoDeviceType("KR-76"), 1312);
    // Neither a part of a model name nor a longer one matches, and what is unknown gives 1280.
    for (const char* other : {"", "SK-2", "SK-210"})
        EXPECT_EQ(QNMQuilNamerDeviceTypeHelper::fromSkaldoDeviceType(other), 1280) << other;
}

} // namespace
} // namespace skaldo::test
