#include "camera/aimer/aimer.h"
#include "camera/aimer/check_values.h"
#include "camera/aimer/expiring_cache.h"
#include "camera/aimer/intensity_steps.h"
#include "camera/aimer/link_tables.h"
#include "support/camera/fake_phone.h"
#include "support/camera/simulated_aimer.h"
#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"
#include "support/platform/temporary_folders.h"

#include <skaldo/user_defaults.h>

#include <gmock/gmock.h>

#include <cmath>

namespace skaldo::test {
namespace {

using namespace kr7;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FieldsAre;
using testing::SizeIs;
using Behavior = SimulatedAimer::Behavior;

/** The light of an answer's frames, each exposed for its whole time. `spread` widens the lit elements, in units. */
std::vector<float> lightOf(const std::vector<int>& widths, double framesPerUnit, double spread = 0)
{
    constexpr int kSlices = 50;
    std::vector<float> light(60 + static_cast<std::size_t>(framesPerUnit * 4 * static_cast<double>(widths.size())), 7);
    double start = 5.3;
    for (std::size_t k = 0; k < widths.size(); start += widths[k++] * framesPerUnit) {
        const double end = start + (widths[k] + spread) * framesPerUnit;
        for (auto slice = std::lround(start * kSlices); k % 2 == 0 && slice < std::lround(end * kSlices); ++slice)
            light[slice / kSlices] += 20.0f / kSlices;
    }
    return light;
}

std::vector<int> closedAnswer(const std::vector<int>& symbols)
{
    std::vector<int> widths;
    for (const int symbol : symbols)
        std::ranges::copy(SimulatedAimer::widthsOf(symbol), std::back_inserter(widths));
    widths.push_back(1);
    return widths;
}

TEST(AimerAnswers, EverySymbolIsReadAtUnevenRatesAndWithSpreadingLight)
{
    KR7CommandFrame command = CommandModulation(0);
    for (int symbol = 0; symbol < kSymbolCount; ++symbol) {
        command.expectedCRC55 = symbol;
        for (const auto& [framesPerUnit, spread] : {std::pair(2.0, 0.0), {1.7, 0.0}, {2.4, 0.3}, {4.8, -0.3}})
            EXPECT_TRUE(decodeAnswer(command, lightOf(closedAnswer({symbol}), framesPerUnit, spread))) << symbol;
        EXPECT_FALSE(decodeAnswer(command, lightOf(closedAnswer({(symbol + 27) % kSymbolCount}), 2))) << symbol;
    }
    command.expectedCRC55 = 23;
    EXPECT_TRUE(decodeAnswer(command, lightOf({2, 1, 2, 1, 2, 1, 1}, 2)));
}

TEST(AimerAnswers, ARecordNeedsItsCheckSymbolsAndItsClosingPulse)
{
    std::vector<int> widths = closedAnswer({0, 0, 7, 0, 12, 25});
    EXPECT_THAT(decodeAnswer(CommandModel(), lightOf(widths, 2)),
                testing::Optional(ElementsAre(36, 36, 43, 36, 48, 61)));
    widths.pop_back();
    EXPECT_FALSE(decodeAnswer(CommandModel(), lightOf(widths, 2)));
    EXPECT_FALSE(decodeAnswer(CommandModel(), lightOf(closedAnswer({0, 0, 7, 0, 25, 12}), 2)));
    EXPECT_FALSE(decodeAnswer(CommandModel(), std::vector<float>(100, 5)));
    EXPECT_FALSE(decodeAnswer(CommandModel(), {}));
}

TEST(AimerAnswers, TheCrcIsXmodemAndValidationTellsOfBadFrames)
{
    std::vector<std::uint8_t> frame{'1', '2', '3', '4', '5', '6', '7', '8', '9', 0x31, 0xC3};
    EXPECT_EQ(CalculateResponseCrc(frame), 0xC331);
    EXPECT_FALSE(ValidateResponseCrc(frame));
    ++frame[0];
    EXPECT_TRUE(ValidateResponseCrc(frame));
    EXPECT_TRUE(ValidateResponseCrc(std::vector<std::uint8_t>(6)));
    EXPECT_TRUE(ValidateResponseCrc({}));
}

TEST(AimerAnswers, AReadBackMayBeANeighbouringStepOrWhatTheLinkSent)
{
    const auto matches = [](int sent, int read, int modulationRead = 5) {
        return readBackMatches({48, sent, true, 5}, {48, read, true, modulationRead});
    };
    for (const auto& [sent, read] : {std::pair(72, 64), {76, 80}, {92, 100}, {36, 32}, {52, 48}, {100, 92}})
        EXPECT_TRUE(matches(sent, read)) << sent;
    for (const auto& [sent, read] : {std::pair(100, 0), {72, 80}, {92, 80}, {32, 40}, {56, kUnknown}})
        EXPECT_FALSE(matches(sent, read)) << sent;
    EXPECT_TRUE(matches(52, 52, 9));
    EXPECT_FALSE(matches(52, 52, 10));
    EXPECT_FALSE(readBackMatches({100, 52}, {0, 52}));
}

class AimerLink : public testing::Test {
protected:
    AimerLink() { useFirmware(7); }

    ~AimerLink() override
    {
        Aimer::CloseCommunicationSession();
        EXPECT_FALSE(commandInProgress());
        EXPECT_FALSE(camera->isRunning());
        EXPECT_FALSE(camera->isTorchOn());
        EXPECT_EQ(camera->exposure, ExposureMode::Continuous);
    }

    void useFirmware(int firmware)
    {
        accessory.firmware = firmware;
        setFwVersion(firmware);
    }

    /** Calls one of Aimer's functions, and lets time pass until it has completed. */
    template <typename Result = CommandCompletedResult, typename Function, typename... Arguments>
    Result run(Function function, Arguments... arguments)
    {
        std::optional<Result> result;
        EXPECT_EQ(function(arguments..., [&](const Result& given) { result = given; }), SendResult::Started);
        while (commandInProgress())
            clock.advance(20ms);
        return result.value();
    }

    /** The milliseconds from each switching of the torch to the next. */
    std::vector<long> takePulses()
    {
        const auto switches = std::exchange(camera->torchSwitches, {});
        std::vector<long> lengths;
        for (std::size_t k = 1; k < switches.size(); ++k)
            lengths.push_back(std::lround((switches[k].time - switches[k - 1].time) / 1ms));
        return lengths;
    }

    TemporaryFolders folders;
    ManualClock clock;
    FakePhone phone;
    const std::shared_ptr<FakeCamera> camera = phone.camera;
    SimulatedAimer accessory{*camera};
};

TEST_F(AimerLink, PulsesFollowTheBitsAndTheHostsTuning)
{
    run(Aimer::SetAimerIntensity, 50, camera);
    EXPECT_EQ(camera->torchSwitches.front().level, 0.5F);
    // The code 10000, the index 0111 and the check 1001.
    EXPECT_THAT(takePulses(), ElementsAreArray({73, 12, 24, 6, 12, 6, 12, 6, 12, 6, 12, 6, 12, 6,
                                                24, 6,  24, 6, 24, 6, 24, 6, 12, 6, 12, 6, 24}));

    UserDefaults::standard().set("wakeupDelay", std::int64_t{100});
    UserDefaults::standard().set("cmdSpeed", 2.0);
    UserDefaults::standard().set("flashIntensity", std::int64_t{5});
    // A torch that is slow to switch does not stretch the pulses.
    camera->onTorch = [&](float) { clock.jump(3ms); };
    run(Aimer::AimerOff, camera);
    EXPECT_EQ(camera->torchSwitches.front().level, 0.1F);
    EXPECT_THAT(takePulses(), ElementsAre(112, 12, 24, 12, 24, 12, 24));
}

TEST_F(AimerLink, SettingsAreRoundedAndClampedToWhatTheAccessoryKnows)
{
    for (const int firmware : {5, 7}) {
        useFirmware(firmware);
        const CommandCompletedResult results[] = {
            run(Aimer::SetAimerIntensity, 26, camera),
            run(Aimer::SetAimerIntensity, 150, nullptr),
            run(Aimer::SetIlluminationIntensity, 50, true, camera),
            run(Aimer::SetBlinkRate, 99, camera),
            run(Aimer::SetTimeout, 300, camera),
            run(Aimer::SetCommunicationSpeed, 1, camera),
            run(Aimer::SetCommunicationSpeed, 300, camera),
            run(Aimer::SetConfig, AimerConfig{250, 120, false, 16, -1}, camera),
            run(Aimer::SetConfig, AimerConfig{84, 72, true, 3, 200}, camera),
        };
        EXPECT_THAT(results, testing::Each(FieldsAre(CommandStatus::Done, 0, testing::_)));
        EXPECT_THAT(accessory.takeCommands(),
                    ElementsAre("intensity 24", "intensity 100", "illumination 48 on", "modulation 15", "timeout 255",
                                "speed 2", "speed 20", "intensity 100, illumination 100 off, modulation 15, timeout 0",
                                "intensity 84, illumination 64 on, modulation 3, timeout 200"));
    }
    const auto read = run<ConfigResult>(Aimer::GetDeviceConfig);
    EXPECT_THAT(read.config, FieldsAre(84, 64, true, 3, 200));
    EXPECT_EQ(read.communicationSpeed, 20);
}

TEST_F(AimerLink, TheFirmwareIsLearntFromTheAccessory)
{
    accessory.firmware = 5;
    accessory.model = 3;
    accessory.identityTellsFirmware = false;
    const auto shortIdentity = run<IdModelResult>(Aimer::GetDeviceIDModel);
    EXPECT_EQ(shortIdentity.id, SimulatedAimer::kSerialNumber);
    EXPECT_EQ(shortIdentity.firmware, kUnknown);
    EXPECT_EQ(fwVersion(), 7);

    const auto model = run<ModelResult>(Aimer::GetDeviceModel);
    EXPECT_THAT(std::tie(model.model, model.firmware, model.name), FieldsAre(3, 5, "KR7"));
    Aimer::AimerOn(true, camera, nullptr);
    clock.advance(200ms);
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("identity?", "model?", "on"));
}

TEST_F(AimerLink, AnAnswerThatFailsIsAskedForThreeMoreTimes)
{
    const std::function<void()> faults[] = {
        [&] { accessory.behavior = Behavior::Garbling; },
        [&] { accessory.behavior = Behavior::Silent; },
        [&] { camera->sendsFramesByItself = false; },
        // Too small to hold a single sample.
        [&] { camera->cover = [] { return toPicture(toImage(GrayImage(8, 8, 255))); }; },
    };
    testing::internal::CaptureStdout();
    for (const auto& fault : faults) {
        accessory.behavior = Behavior::Sound;
        camera->sendsFramesByItself = true;
        fault();
        EXPECT_THAT(run(Aimer::SetBlinkRate, 3, camera), FieldsAre(CommandStatus::Unacknowledged, 3, testing::_));
        EXPECT_THAT(accessory.takeCommands(), SizeIs(4));
    }
    const auto config = run<ConfigResult>(Aimer::GetDeviceConfig);
    EXPECT_EQ(config.status, CommandStatus::Unreadable);
    EXPECT_EQ(config.config.timeout, kUnknown);

    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, testing::StartsWith("Not decoded:0.00, "));
    EXPECT_THAT(printed, testing::Not(testing::HasSubstr("nan")));
}

TEST_F(AimerLink, ACommandIsRefusedWhileAnotherRunsOrWithoutACamera)
{
    const auto never = [](const auto&) { ADD_FAILURE(); };
    camera->canOpen = false;
    std::string alert;
    Application::shared().setAlertHandler([&](const std::string& title, const std::string&) { alert = title; });
    EXPECT_EQ(Aimer::GetDevicePresence(never), SendResult::NoSession);
    EXPECT_EQ(Aimer::SetTimeout(5, camera, never), SendResult::NoSession);
    runUntilIdle();
    Application::shared().setAlertHandler(nullptr);
    EXPECT_EQ(alert, "Camera Unavailable");

    camera->canOpen = true;
    EXPECT_EQ(Aimer::StartCommunicationSession(), camera);
    EXPECT_EQ(Aimer::StartCommunicationSession(), camera);
    bool present = false;
    Aimer::GetDevicePresence([&](const CommandCompletedResult& result) { present = result.succeeded(); });
    EXPECT_EQ(camera->exposureDuration, Seconds(1.0 / 240));
    EXPECT_EQ(Aimer::AimerOff(camera, never), SendResult::Busy);
    Aimer::CloseCommunicationSession();
    clock.advance(1s);
    EXPECT_TRUE(present);
    EXPECT_THAT(accessory.takeCommands(), ElementsAre("present?"));
}

TEST_F(AimerLink, AnObserverHearsOfAnswersAndOfTheValidationBit)
{
    std::vector<std::string> heard;
    const auto note = [&](const std::string& text, bool) { heard.push_back(text); };
    const auto view = FakePhone::addView({0, 0, 100, 100});
    const auto session =
        KR7Communication::open({.CommandCompleted = [&] { heard.emplace_back("done"); },
                                .CommandCompletedWithModel = note,
                                .CommandCompletedWithUniqueId = note,
                                .ValidationBitCompleted = [&](bool lit) { heard.emplace_back(lit ? "lit" : "dark"); }},
                               view);

    for (const auto& frame : {CommandPresence(), CommandModel(), CommandUniqueId(), CommandConfig()}) {
        EXPECT_EQ(ExecuteCommand(session, frame, nullptr), SendResult::Started);
        clock.advance(2s);
    }
    accessory.config.modulation = 0;
    for (const auto& frame : {CommandOn(7), CommandOff(7)}) {
        EXPECT_EQ(ExecuteCommand(session, frame, nullptr), SendResult::Started);
        clock.advance(300ms);
        session->CaptureValidationBit();
        clock.advance(100ms);
        EXPECT_EQ(Aimer::AimerOnImageBuffer(*static_cast<PreviewLayer&>(*view->children().at(0)).shownFrame()),
                  accessory.isAiming());
    }
    EXPECT_THAT(heard, ElementsAre("Present", "Model:0 Firmware:7", SimulatedAimer::kSerialNumber, "0.7", "done",
                                   "done", "lit", "done", "dark"));
}

TEST_F(AimerLink, AByteStreamGoesOutAsSymbolsUnlessItIsTooLong)
{
    KR7Communication session(camera);
    std::vector<std::uint8_t> bytes(167);
    EXPECT_FALSE(session.sendByteStream(bytes));

    bytes = {55, 54};
    EXPECT_TRUE(session.sendByteStream(bytes));
    clock.advance(1s);
    EXPECT_THAT(bytes, ElementsAre(0, 54));
    EXPECT_THAT(takePulses(), ElementsAreArray({50, 50, 4, 11, 4, 11, 4, 44, 16, 11, 4, 11, 4, 11, 30}));
}

TEST_F(AimerLink, CachedValuesExpire)
{
    cacheInt(42, "number", 10s);
    cacheString("KR7", "name", 20s);
    EXPECT_EQ(UserDefaults::standard().string("number"), "42|1704067210");
    clock.advance(10s);
    EXPECT_EQ(getCachedInt("number"), 42);
    clock.advance(1s);
    EXPECT_EQ(getCachedInt("number"), std::nullopt);
    EXPECT_EQ(getCachedString("name"), "KR7");

    for (const char* entry : {"42", "42|", "a|b|9999999999"}) {
        UserDefaults::standard().set("name", std::string(entry));
        EXPECT_EQ(getCachedString("name"), std::nullopt) << entry;
    }
}

} // namespace
} // namespace skaldo::test
