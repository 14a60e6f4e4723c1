#include <skaldo/reader_device.h>

#include "reader/skaldo_reader.h"
#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"
#include "support/reader/fake_accessory.h"
#include "support/reader/frames.h"
#include "support/reader/loopback_port.h"
#include "support/reader/recorders.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using enum ConnectionState;

class ReaderDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        runUntilIdle();
        reader = QMRReaderDevice::readerOfKRDevice();
        reader->setDelegate(recorder);
    }

    void connect()
    {
        reader->connectWithCompletion({});
        runUntilIdle();
        ASSERT_EQ(reader->connectionState(), Connected);
    }

    static std::string describe(const std::optional<Error>& error)
    {
        return error ? fmt::format("{} {}", summary(error), error->message()) : "ok";
    }
    Completion record()
    {
        return [this](const auto& error) { outcomes.push_back(describe(error)); };
    }
    auto recordValue()
    {
        return [this](auto value, const auto& error) {
            outcomes.push_back(fmt::format("{}: {}", value, describe(error)));
        };
    }
    std::vector<std::string> takeOutcomes()
    {
        runUntilIdle();
        return std::exchange(outcomes, {});
    }

    ManualClock clock;
    std::shared_ptr<ScriptedReader> device = std::make_shared<ScriptedReader>();
    std::shared_ptr<FakeAccessory> accessory = std::make_shared<FakeAccessory>(device);
    std::optional<Attachment> attachment{accessory};
    std::shared_ptr<ReaderRecorder> recorder = std::make_shared<ReaderRecorder>();
    std::shared_ptr<QMRReaderDevice> reader;
    std::vector<std::string> outcomes;
};

TEST_F(ReaderDeviceTest, IsAvailableWhileItsAccessoryIsAttached)
{
    attachment.reset();
    reader->connectWithCompletion(record());
    reader->connectWithCompletion({});
    EXPECT_THAT(takeOutcomes(), ElementsAre("com.quillon.sdk 1 Reader is unavailable."));
    EXPECT_THAT(recorder->states, IsEmpty());

    attachment.emplace(accessory);
    reader->connectWithCompletion(record());
    reader->connectWithCompletion(record());
    EXPECT_THAT(takeOutcomes(), ElementsAre("com.quillon.sdk 1 Error during connecting.", "ok"));
    EXPECT_THAT(recorder->availabilities, ElementsAre(Availability::Unavailable, Availability::Available));
    EXPECT_THAT(recorder->states, ElementsAre(Connecting, Connected));
}

TEST_F(ReaderDeviceTest, EveryFailedConnectCompletesOnceWithItsError)
{
    device->requireLogin("admin", "secret");
    reader->connectWithCompletion(record());
    EXPECT_THAT(takeOutcomes(), ElementsAre("com.quillon.sks.sdk -101 "));
    EXPECT_THAT(recorder->states, ElementsAre(Connecting, Disconnecting, Disconnected));

    device->answerLoginWith("");
    reader->connectWithCompletion(record());
    runUntilIdle();
    device->hangUp();
    EXPECT_THAT(takeOutcomes(), ElementsAre("com.quillon.sdk 1 Error during connecting."));

    recorder->onState = [&](ConnectionState state) {
        if (state != Disconnecting)
            return;
        device->answerLoginWith("||[0]\r\n");
        reader->connectWithCompletion(record());
    };
    reader->connectWithCompletion(record());
    clock.advance(1min);
    EXPECT_THAT(takeOutcomes(), testing::UnorderedElementsAre("com.quillon.sks.sdk -100 ", "ok"));
}

TEST_F(ReaderDeviceTest, SendsTheCommandOfEachOperation)
{
    connect();
    reader->startScanning();
    reader->stopScanning();
    reader->beep();
    reader->setSymbology(Symbology::Interleaved2of5, false);
    reader->isSymbologyEnabled(Symbology::Aztec, {});
    reader->getDeviceBatteryLevelWithCompletion({});
    reader->resetConfigWithCompletion({});
    reader->setImageResultEnabled(true);
    reader->setSVGResultEnabled(true);
    reader->setImageResultEnabled(false);
    runUntilIdle();

    const auto sent = device->commandTexts();
    EXPECT_EQ(sent[2], "SET DATA.RESULT-TYPE 130");
    EXPECT_THAT(std::vector(sent.begin() + 5, sent.end()),
                ElementsAre("TRIGGER ON", "TRIGGER OFF", "BEEP 1 1", "SET SYMBOL.I2O5 OFF", "GET SYMBOL.AZTECCODE",
                            "GET BATTERY.CHARGE", "CONFIG.DEFAULT", "SET DATA.RESULT-TYPE 138",
                            "SET DATA.RESULT-TYPE 154", "SET DATA.RESULT-TYPE 146"));
}

TEST_F(ReaderDeviceTest, CompletesWithTheAnswerOrTheFailedResponse)
{
    connect();
    device->answer("GET SYMBOL.QR", 0, "ON");
    device->answer("GET SYMBOL.C39", 0, "OFF");
    device->answer("GET SYMBOL.OCR", 101, "ON");
    device->answer("GET BATTERY.CHARGE", 0, "87");
    device->ignore("CONFIG.DEFAULT");

    reader->isSymbologyEnabled(Symbology::QR, recordValue());
    reader->isSymbologyEnabled(Symbology::Code39, recordValue());
    reader->isSymbologyEnabled(Symbology::Ocr, recordValue());
    reader->getDeviceBatteryLevelWithCompletion(recordValue());
    EXPECT_THAT(takeOutcomes(),
                ElementsAre("true: ok", "false: ok", "false: com.quillon.sdk 0 Invalid Command", "87: ok"));

    std::optional<Error> failure;
    reader->resetConfigWithCompletion([&](const auto& error) { failure = error; });
    clock.advance(10s);
    ASSERT_TRUE(failure);
    EXPECT_EQ(findInfo<QSKResponse>(failure->userInfo, "QSKResponse")->description(), "Status: -1");

    reader->setSymbology(Symbology::Unknown, true, record());
    reader->setCameraPreviewContainer(nullptr, record());
    EXPECT_THAT(takeOutcomes(), ElementsAre("com.quillon.sdk 0 Unknown symbology.",
                                            "com.quillon.sdk 0 Method is only supported for Phone Camera."));
}

TEST_F(ReaderDeviceTest, OperationsFailWithoutAConnectionAndWhenItEnds)
{
    reader->setLightsON(true, record());
    connect();
    device->ignore("CONFIG.DEFAULT");
    reader->resetConfigWithCompletion(record());
    reader->disconnect();
    clock.advance(1min);
    EXPECT_THAT(takeOutcomes(), ElementsAre("com.quillon.sdk 1 Reader is not connected.",
                                            "com.quillon.sdk 1 Reader is not connected."));
}

TEST_F(ReaderDeviceTest, ChoosesTheLightsByDeviceType)
{
    connect();
    device->answer("GET LIGHT.DIRECT", 0, "ON ON ON ON");
    device->answer("GET LIGHT.INTERNAL-ENABLE", 0, "OFF");
    const struct {
        const char* deviceType;
        const char* command;
        const char* state;
    } cases[] = {
        {"KR-76", "SET LIGHT.DIRECT ON ON ON ON", "true: ok"},
        {"KR-1000", "SET LIGHT.INTERNAL-ENABLE ON", "false: ok"},
    };
    for (const auto& each : cases) {
        device->answer("GET DEVICE.TYPE", 0, each.deviceType);
        reader->getLightsStateWithCompletion(recordValue());
        reader->setLightsON(true, record());
        EXPECT_THAT(takeOutcomes(), ElementsAre(each.state, "ok"));
        EXPECT_EQ(device->commandTexts().back(), each.command);
    }
}

TEST_F(ReaderDeviceTest, AReadSentBytewiseInAnyOrderArrivesOnceAndWhole)
{
    accessory->quirks.burst = 1;
    reader->setImageResultEnabled(true);
    reader->setSVGResultEnabled(true);
    reader->setParser(ResultParser::Automatic);
    connect();

    const Image picture(2, 2, PixelFormat::Gray8, {0, 13, 10, 255});
    std::vector frames{resultFrame(7, 1, "caf\xc3\xa9"), binaryResultFrame(7, 3, resultXml(7, "café", "PDF417")),
                       binaryResultFrame(7, 5, asChars(encodePng(picture))), binaryResultFrame(7, 6, resultSvg(7))};
    std::ranges::sort(frames);
    do {
        for (const auto& frame : frames)
            device->send(frame);
        runUntilIdle();

        const auto reads = std::exchange(recorder->reads, {});
        ASSERT_EQ(reads.size(), 1U);
        const auto& result = reads[0].readResults.at(0);
        EXPECT_EQ(result.readString, "café");
        EXPECT_EQ(result.symbology, Symbology::PDF417);
        EXPECT_EQ(result.image, picture);
        EXPECT_EQ(asChars(result.imageGraphics), resultSvg(7));
        EXPECT_TRUE(result.parsedJSON);
    } while (std::ranges::next_permutation(frames).found);
}

TEST_F(ReaderDeviceTest, TenThousandReadsOverTcpArriveInOrder)
{
    constexpr int kReadCount = 10'000;
    const LoopbackPort port(device);
    reader = SkaldoReader::withSession(QSKSkaldoSystem::skaldoSystemWithHostname(LoopbackPort::kHost, port.port(), {}));
    reader->setDelegate(recorder);
    EXPECT_EQ(reader->availability(), Availability::Undetermined);
    reader->connectWithCompletion(record());
    ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));

    for (int id = 1; id <= kReadCount; ++id)
        device->send(readFrames(id, std::to_string(id)));
    ASSERT_TRUE(runUntil([&] { return recorder->reads.size() >= kReadCount; }, 3 * kPatience));
    for (int id = 1; id <= kReadCount; ++id)
        ASSERT_EQ(recorder->reads[id - 1].readResults.at(0).readString, std::to_string(id));
}

TEST_F(ReaderDeviceTest, CanBeReleasedInsideAnyOfItsCallbacks)
{
    // Callback number `last` of a whole life releases the reader, and no other may follow.
    for (int last = 1; last <= 8; ++last) {
        int calls = 0;
        const auto count = [&](const auto&...) {
            if (++calls == last)
                reader.reset();
        };
        recorder->onState = count;
        recorder->onRead = count;
        reader = QMRReaderDevice::readerOfKRDevice();
        reader->setDelegate(recorder);

        const std::function<void()> steps[] = {
            [&] { reader->connectWithCompletion(count); },
            [&] { reader->setLightsON(true, count); },
            [&] { device->send(readFrames(1, "A") + readFrames(2, "B")); },
            [&] { reader->disconnect(); },
        };
        for (const auto& step : steps) {
            if (reader)
                step();
            runUntilIdle();
        }
        clock.advance(1min);
        EXPECT_EQ(calls, last);
        EXPECT_FALSE(device->isConnected()) << last;
    }
}

} // namespace
} // namespace skaldo::test
