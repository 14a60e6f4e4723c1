#include "camera_reader/camera_reader_fixture.h"

#include "camera/aimer/aimer.h"
#include "camera_reader/aimer/aimer_cache.h"
#include "platform/bytes.h"
#include "support/camera/simulated_aimer.h"
#include "support/platform/captured_log.h"

#include <skaldo/camera_reader_notifications.h>
#include <skaldo/notification_center.h>

#include <cmath>
#include <iostream>
#include <sstream>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using Behavior = SimulatedAimer::Behavior;
using Texts = std::vector<std::string>;

class AimerReader : public CameraReaderTest {
protected:
    AimerReader()
    {
        aimerHistory() = {};
        // The link prints every answer that it cannot read.
        testing::internal::CaptureStdout();
    }

    ~AimerReader() override
    {
        reader.reset();
        settle();
        EXPECT_FALSE(accessory.isAiming());
        aimerHistory() = {};

        std::istringstream printed(testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(printed, line);) {
            if (!line.starts_with("Not decoded:"))
                std::cout << line << '\n';
        }
    }

    /** Lets time pass until the link has been quiet for a moment. */
    void settle()
    {
        do
            clock.advance(kMoment);
        while (kr7::commandInProgress());
        clock.advance(kMoment);
    }

    /** Connects the reader that there is. Gives the summary() of the outcome. */
    std::string connectAgain()
    {
        const auto outcome = std::make_shared<std::string>("no outcome");
        reader->connectWithCompletion([outcome](const std::optional<Error>& error) { *outcome = summary(error); });
        settle();
        return *outcome;
    }

    /** Connects a new reader. Gives what the accessory was sent. */
    Texts connectAimer(PreviewOptions options = kPreviewOptionDefaults)
    {
        tryToConnect(CameraMode::ActiveAimer, options);
        settle();
        EXPECT_EQ(reader->connectionState(), ConnectionState::Connected);
        return accessory.takeCommands();
    }

    /** Sends without waiting. The reply goes to `replies`, in the form that ask() gives. */
    void send(std::string_view command, std::span<const std::uint8_t> data = {})
    {
        reader->skaldoSystem().sendCommand(command, data, 60s, false,
                                           [this](const QSKResponse& reply) { replies.push_back(summaryOf(reply)); });
    }

    Texts askAll(std::initializer_list<std::string_view> commands)
    {
        for (const std::string_view command : commands)
            send(command);
        settle();
        return std::exchange(replies, {});
    }

    void trigger()
    {
        reader->startScanning();
        settle();
    }

    SimulatedAimer accessory{camera};
    Texts replies;
};

class AnyFirmware : public AimerReader, public testing::WithParamInterface<int> {
protected:
    AnyFirmware() { accessory.firmware = GetParam(); }

    static std::string aimerOn(bool lit) { return GetParam() < 6 ? "on" : lit ? "on, lit" : "on, unlit"; }
};

INSTANTIATE_TEST_SUITE_P(AimerReader, AnyFirmware, testing::Range(4, 8), testing::PrintToStringParamName());

TEST_P(AnyFirmware, ConnectingLearnsTheAccessory)
{
    accessory.config.speed = 5;
    EXPECT_THAT(connectAimer(), ElementsAre("present?", "config?", "identity?", "speed 8"));
    EXPECT_FALSE(camera.isRunning());
    EXPECT_THAT(
        askAll({"GET DEVICE.TYPE", "GET DEVICE.ID", "GET DEVICE.FIRMWARE-VER", "GET DEVICE.SERIAL-NUMBER",
                "GET LIGHT.AIMER-CONFIG 0", "GET LIGHT.INTERNAL-ENABLE", "GET DECODER.MAX-SCAN-TIMEOUT"}),
        ElementsAre("KR-7", "56", std::to_string(GetParam()), SimulatedAimer::kSerialNumber, "60 5 56", "ON", "30"));
    EXPECT_THAT(accessory.takeCommands(), IsEmpty());
}

TEST_P(AnyFirmware, AnIntensityGoesOutAsItsPulsesAndReadsBackAsItsStep)
{
    connectAimer();
    camera.torchSwitches.clear();
    EXPECT_THAT(askAll({"SET LIGHT.AIMER-INTENSITY 50", "GET LIGHT.AIMER-INTENSITY"}), ElementsAre("OK", "48"));

    std::vector<long> pulses;
    for (std::size_t k = 1; k < camera.torchSwitches.size(); ++k)
        pulses.push_back(std::lround((camera.torchSwitches[k].time - camera.torchSwitches[k - 1].time) / 1ms));
    // The wake-up pulse, then the code 10000, the step 0111 and its check 1001: 12 ms of light for a 0, 24 for a 1.
    EXPECT_THAT(pulses, testing::ElementsAreArray({73, 12, 24, 6, 12, 6, 12, 6, 12, 6, 12, 6, 12, 6,
                                                   24, 6,  24, 6, 24, 6, 24, 6, 12, 6, 12, 6, 24}));
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("intensity 48"));
}

TEST_P(AnyFirmware, CommandsSentTogetherAreCarriedOutAndAnsweredInOrder)
{
    connectAimer();
    EXPECT_THAT(
        askAll({"SET LIGHT.AIMER-INTENSITY 50", "GET LIGHT.AIMER-INTENSITY", "SET LIGHT.AIMER-MODULATION 15",
                "GET LIGHT.AIMER-MODULATION", "SET LIGHT.INTERNAL-INTENSITY 50", "GET LIGHT.INTERNAL-INTENSITY",
                "GET LIGHT.AIMER-CONFIG 1", "SET LIGHT.AIMER 0", "GET LIGHT.AIMER", "SET LIGHT.AIMER 1",
                "SET DECODER.MAX-SCAN-TIMEOUT 99", "SET LIGHT.AIMER-CONFIG 99 3 73", "GET LIGHT.AIMER-CONFIG 0"}),
        testing::ElementsAreArray(
            {"OK", "48", "OK", "15", "OK", "50", "48 15 48", "OK", "0", "OK", "OK", "OK", "100 3 64"}));
    EXPECT_THAT(accessory.takeCommands(),
                ElementsAre("intensity 48", "modulation 15", "illumination 48 off", "config?", "intensity 0",
                            "intensity 48", "timeout 99", "intensity 100, illumination 64 on, modulation 3, timeout 99",
                            "config?"));
}

TEST_P(AnyFirmware, ASettingChangedInMidScanIsCarriedOutAndReadingGoesOn)
{
    connectAimer();
    trigger();
    EXPECT_TRUE(accessory.isAiming());
    EXPECT_THAT(askAll({"SET LIGHT.AIMER-INTENSITY 30", "GET LIGHT.AIMER-CONFIG 1"}), ElementsAre("OK", "28 5 56"));
    EXPECT_TRUE(accessory.isAiming());
    EXPECT_EQ(camera.settings.minFrameDuration, Seconds(1.0 / 60));

    camera.show(qr("aimed"));
    settle();
    EXPECT_THAT(takeTexts(), ElementsAre("aimed"));
    EXPECT_THAT(accessory.takeCommands(),
                ElementsAre(aimerOn(true), "intensity 28", aimerOn(true), "config?", aimerOn(true), "off"));
}

TEST_P(AnyFirmware, TheIlluminationIsSwitchedAsTheFirmwareAllows)
{
    connectAimer();
    EXPECT_THAT(askAll({"SET LIGHT.INTERNAL-ENABLE OFF", "GET LIGHT.INTERNAL-ENABLE", "TRIGGER ON",
                        "SET LIGHT.INTERNAL-ENABLE ON", "GET LIGHT.INTERNAL-ENABLE", "TRIGGER OFF",
                        "GET LIGHT.INTERNAL-ENABLE"}),
                ElementsAre("OK", "OFF", "OK", "OK", "ON", "OK", "OFF"));
    const Texts expected[] = {
        {"off", "illumination 0 off", "on", "off", "illumination 56 off", "on", "off"},
        {"illumination 56 off", "on, unlit", "off", "on, lit", "off"},
        {"illumination 56 off", "on, unlit", "on, lit", "off"},
    };
    EXPECT_EQ(accessory.takeCommands(), expected[std::max(GetParam() - 5, 0)]);
}

TEST_P(AnyFirmware, OnlyAnExchangeDuringAScanSwitchesTheAimerOnAgain)
{
    const CapturedLog log;
    const auto resumptions = [&] {
        Texts lines = log.messages();
        std::erase_if(lines, [](const std::string& line) { return !line.starts_with("RESUME"); });
        return lines;
    };
    connectAimer();
    askAll({"SET LIGHT.AIMER-INTENSITY 50", "GET LIGHT.AIMER-CONFIG 1", "SET LIGHT.INTERNAL-ENABLE OFF",
            "SET LIGHT.AIMER-CONFIG 99 3 73"});
    EXPECT_THAT(resumptions(), IsEmpty());

    trigger();
    askAll({"SET LIGHT.AIMER-MODULATION 4", "GET LIGHT.AIMER-CONFIG 1"});
    EXPECT_THAT(resumptions(),
                ElementsAre("RESUME AIMER", "RESUME AIMER COMPLETED", "RESUME AIMER", "RESUME AIMER COMPLETED"));
}

TEST_P(AnyFirmware, AFailingAccessoryIsAskedFourTimesAndTheNextCommandWorks)
{
    connectAimer();
    for (const Behavior behavior : {Behavior::Silent, Behavior::Garbling}) {
        accessory.behavior = behavior;
        EXPECT_THAT(askAll({"GET LIGHT.AIMER-CONFIG 1"}), ElementsAre("[105]"));
        EXPECT_THAT(accessory.takeCommands(), SizeIs(4));
    }
    // Without acknowledgments, nothing tells that a setting was lost.
    const bool acknowledges = GetParam() >= 7;
    EXPECT_THAT(askAll({"SET LIGHT.AIMER-INTENSITY 24", "GET LIGHT.AIMER-INTENSITY"}),
                ElementsAre(acknowledges ? "[105]" : "OK", acknowledges ? "60" : "24"));
    EXPECT_THAT(accessory.takeCommands(), SizeIs(acknowledges ? 4 : 1));

    accessory.behavior = Behavior::Sound;
    EXPECT_THAT(askAll({"SET LIGHT.AIMER-CONFIG 40 5 40"}), ElementsAre("OK"));
}

TEST_F(AimerReader, BadArgumentsNeverReachTheAccessory)
{
    connectAimer();
    EXPECT_THAT(askAll({"SET LIGHT.AIMER-INTENSITY 101", "SET LIGHT.AIMER-INTENSITY -5", "SET LIGHT.AIMER 2",
                        "SET LIGHT.AIMER-MODULATION 16", "SET LIGHT.INTERNAL-INTENSITY 5x", "GET LIGHT.AIMER-CONFIG",
                        "GET LIGHT.AIMER-CONFIG 2", "SET LIGHT.AIMER-CONFIG 100 16 100", "SET LIGHT.INTERNAL-ENABLE 1",
                        "SET DECODER.MAX-SCAN-TIMEOUT 0", "SET DEVICE.ID 3"}),
                Texts(11, "[102]"));
    EXPECT_THAT(accessory.takeCommands(), IsEmpty());
}

TEST_F(AimerReader, AFailedChangeLeavesEverythingAsItWas)
{
    connectAimer();
    accessory.behavior = Behavior::Forgetful;
    EXPECT_THAT(askAll({"SET LIGHT.AIMER-CONFIG 100 5 56"}), ElementsAre("[105]"));
    // The link refuses at once what it could not see answered.
    camera.canOpen = false;
    EXPECT_THAT(askAll({"SET DECODER.EFFORT 4", "SET LIGHT.INTERNAL-ENABLE OFF", "SET DECODER.MAX-SCAN-TIMEOUT 5",
                        "SET LIGHT.AIMER-MODULATION 1", "SET LIGHT.AIMER 0", "CONFIG.DEFAULT"}),
                ElementsAre("OK", "[105]", "[105]", "[105]", "[105]", "[105]"));

    camera.canOpen = true;
    accessory.behavior = Behavior::Sound;
    accessory.takeCommands();
    EXPECT_THAT(askAll({"GET DECODER.EFFORT", "GET LIGHT.INTERNAL-ENABLE", "GET DECODER.MAX-SCAN-TIMEOUT",
                        "GET LIGHT.AIMER", "GET LIGHT.AIMER-CONFIG 0", "SET LIGHT.AIMER 1", "TRIGGER ON"}),
                ElementsAre("4", "ON", "30", "1", "60 5 56", "OK", "OK"));
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("intensity 60", "on, lit"));
}

TEST_F(AimerReader, AConnectThatFailsCanBeTriedAgain)
{
    reader = QMRReaderDevice::readerOfDeviceCameraWithCameraMode(CameraMode::ActiveAimer, kPreviewOptionDefaults);
    accessory.behavior = Behavior::Silent;
    EXPECT_EQ(connectAgain(), "com.quillon.sdk 201");
    EXPECT_EQ(accessory.takeCommands(), Texts(4, "present?"));
    EXPECT_FALSE(camera.isRunning());

    // Present, but its configuration cannot be read.
    accessory.behavior = Behavior::Sound;
    Timer fault;
    fault.start(450ms, [&] { accessory.behavior = Behavior::Garbling; });
    EXPECT_EQ(connectAgain(), "com.quillon.sdk 201");
    EXPECT_THAT(accessory.takeCommands(),
                ElementsAre("present?", "config?", "config?", "config?", "config?", "speed 8"));

    accessory.behavior = Behavior::Sound;
    EXPECT_EQ(connectAgain(), "none");
    reader->setDelegate(recorder);
    camera.show(render(BARCODE_PDF417, "on by default", {.moduleSize = 4, .margin = 30}));
    trigger();
    settle();
    EXPECT_THAT(takeTexts(), ElementsAre("on by default"));
}

TEST_F(AimerReader, TheCacheServesLaterConnectsForAWeekAndOnlyInThisProcess)
{
    int reinits = 0;
    const auto observer =
        NotificationCenter::shared().observe(kReinitAimerNotification, [&](const auto&) { ++reinits; });
    connectAimer();
    askAll({"SET LIGHT.AIMER-INTENSITY 24", "SET LIGHT.INTERNAL-ENABLE OFF", "SET DECODER.MAX-SCAN-TIMEOUT 9"});
    accessory.takeCommands();

    clock.setWallTime(wallNow() + std::chrono::days(6));
    EXPECT_THAT(connectAimer(), IsEmpty());
    EXPECT_EQ(reinits, 1);
    EXPECT_THAT(askAll({"GET LIGHT.AIMER-INTENSITY", "GET LIGHT.INTERNAL-ENABLE", "GET DECODER.MAX-SCAN-TIMEOUT"}),
                ElementsAre("24", "OFF", "9"));

    clock.setWallTime(wallNow() + std::chrono::days(2));
    accessory.model = 3;
    EXPECT_THAT(askAll({"GET LIGHT.AIMER-CONFIG 0", "GET DEVICE.ID", "GET DEVICE.FIRMWARE-VER"}),
                ElementsAre("-1 -1 -1", "3", "7"));
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("identity?"));

    // The identity now runs out before the rest.
    clock.setWallTime(wallNow() + std::chrono::days(4));
    EXPECT_THAT(connectAimer(), ElementsAre("config?"));
    EXPECT_EQ(reinits, 2);
    clock.setWallTime(wallNow() + std::chrono::days(4));
    EXPECT_THAT(connectAimer(), ElementsAre("config?", "identity?"));

    aimerHistory() = {};
    EXPECT_THAT(connectAimer(), ElementsAre("present?", "config?"));
}

TEST_F(AimerReader, PessimisticCachingReadsTheAccessoryAfterEveryStayInTheBackground)
{
    const auto leaveAndReturn = [&] {
        post(kApplicationWillResignActiveNotification);
        post(kApplicationDidEnterBackgroundNotification);
        send("GET LIGHT.AIMER-CONFIG 0");
        settle();
        EXPECT_THAT(replies, IsEmpty());
        post(kApplicationWillEnterForegroundNotification);
        post(kApplicationDidBecomeActiveNotification);
        clock.advance(1s);
        settle();
    };
    connectAimer();
    EXPECT_THAT(connectAimer(kPreviewOptionPessimisticCaching), ElementsAre("config?"));

    trigger();
    accessory.config = {.aimerIntensity = 92, .illumination = 0};
    leaveAndReturn();
    EXPECT_THAT(std::exchange(replies, {}), ElementsAre("92 5 32"));
    EXPECT_THAT(takeTexts(), ElementsAre(kNoRead));
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("on, lit", "off", "config?"));

    accessory.behavior = Behavior::Garbling;
    leaveAndReturn();
    EXPECT_EQ(reader->connectionState(), ConnectionState::Disconnected);
    accessory.behavior = Behavior::Sound;
    accessory.takeCommands();
    EXPECT_EQ(connectAgain(), "none");
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("present?", "config?"));
}

TEST_F(AimerReader, AResetDuringAScanEndsItAndComesBeforeLaterSettings)
{
    connectAimer();
    askAll({"SET IMAGE.QUALITY 10", "TRIGGER ON"});
    EXPECT_THAT(askAll({"CONFIG.DEFAULT", "SET DECODER.EFFORT 4", "GET DECODER.EFFORT", "GET IMAGE.QUALITY",
                        "GET DECODER.MAX-SCAN-TIMEOUT"}),
                ElementsAre("OK", "OK", "4", "50", "60"));
    EXPECT_THAT(takeTexts(), ElementsAre(kNoRead));
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("on, lit", "off", "timeout 60"));
}

TEST_F(AimerReader, UploadsWaitTheirTurnAndOnlyAReplyReleasesTheNextCommand)
{
    connectAimer();
    const auto file = encodePng(toImage(qr("uploaded")));
    send("SET LIGHT.AIMER-INTENSITY 50");
    send(fmt::format("IMAGE.LOAD {}", file.size()), file);
    // The upload's result goes out while this one runs.
    send("SET LIGHT.AIMER-MODULATION 1");
    // Without a name, this line is never answered.
    EXPECT_TRUE(reader->skaldoSystem().sendCommand(" "));
    send("SET FORMAT.SCRIPT 6", asBytes("a || b"));
    EXPECT_THAT(askAll({"SET LIGHT.AIMER-MODULATION 2"}), Texts(5, "OK"));
    EXPECT_THAT(takeTexts(), ElementsAre("uploaded"));

    const auto getScript = [&] {
        std::optional<std::vector<std::uint8_t>> script;
        reader->skaldoSystem().sendCommand("GET FORMAT.SCRIPT", {}, 1s, true,
                                           [&](const QSKResponse& reply) { script = reply.binaryPayload; });
        settle();
        return std::string(asChars(script.value()));
    };
    EXPECT_EQ(getScript(), "a || b");

    // Bytes that came before their command are taken only by the length that it announces.
    send("GET DEVICE.TYPE", asBytes("early"));
    EXPECT_THAT(askAll({"SET FORMAT.SCRIPT 9"}), ElementsAre("KR-7", "OK"));
    EXPECT_EQ(getScript(), "a || b");
    EXPECT_THAT(askAll({"SET FORMAT.SCRIPT 5"}), ElementsAre("OK"));
    EXPECT_EQ(getScript(), "early");
}

TEST_F(AimerReader, AContinuousScanKeepsTheAimerOnWithoutDisturbingCommands)
{
    connectAimer();
    camera.show(qr("again"));
    askAll({"SET DECODER.MAX-SCAN-TIMEOUT 3", "SET TRIGGER.TYPE 5", "TRIGGER ON"});
    accessory.takeCommands();
    clock.advance(3s);
    EXPECT_TRUE(accessory.isAiming());
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("on, lit"));

    // A command waits for the aimer-on that it meets.
    while (!kr7::commandInProgress())
        clock.advance(50ms);
    const Seconds nextAimerOn = uptime() + 3s;
    EXPECT_THAT(askAll({"GET LIGHT.AIMER-CONFIG 1"}), ElementsAre("60 5 56"));
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("on, lit", "config?", "on, lit"));

    // An aimer-on that meets a command is left out.
    clock.advance(nextAimerOn - 500ms - uptime());
    EXPECT_THAT(askAll({"GET LIGHT.AIMER-CONFIG 1"}), ElementsAre("60 5 56"));
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("config?", "on, lit"));
    EXPECT_THAT(takeTexts(), testing::Each("again"));
}

TEST_F(AimerReader, AnAimerWithoutATimeOutIsSwitchedOnOnceInAContinuousScan)
{
    accessory.config.timeout = 0;
    connectAimer();
    camera.show(qr("again"));
    askAll({"SET TRIGGER.TYPE 5", "TRIGGER ON"});
    clock.advance(3s);
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("on, lit"));
    EXPECT_THAT(takeTexts(), testing::Contains("again"));
}

TEST_F(AimerReader, TheTorchButtonSwitchesTheIlluminationAndAStopWaitsForIt)
{
    connectAimer(kPreviewOptionAlwaysShow);
    trigger();
    const auto button = std::dynamic_pointer_cast<Button>(FakePhone::window()->viewWithTag(kTagTorchButton));
    ASSERT_TRUE(button && button->isSelected());

    // Another reader's command is in the way.
    Aimer::AimerOff(nullptr, [](const auto&) {});
    EXPECT_TRUE(button->tap());
    EXPECT_TRUE(button->isSelected());
    settle();

    EXPECT_TRUE(button->tap());
    EXPECT_FALSE(button->isSelected());
    EXPECT_THAT(askAll({"TRIGGER OFF"}), ElementsAre("OK"));
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("on, lit", "off", "on, unlit", "off"));
    EXPECT_THAT(takeTexts(), ElementsAre(kNoRead));
}

TEST_F(AimerReader, AReaderMayEndAtAnyPointOfAnExchange)
{
    connectAimer();
    for (Seconds delay = 0s; delay < 1s; delay += 130ms) {
        for (const bool disconnects : {false, true}) {
            connectAimer();
            send("TRIGGER ON");
            send("SET LIGHT.AIMER-INTENSITY 50");
            clock.advance(delay);
            disconnects ? reader->disconnect() : reader.reset();
            settle();
            EXPECT_FALSE(accessory.isAiming() || camera.isRunning()) << delay.count();
        }
    }
    aimerHistory() = {};
    tryToConnect(CameraMode::ActiveAimer);
}

} // namespace
} // namespace skaldo::test
