#include "camera/camera_test.h"

#include <skaldo/image_camera.h>
#include <skaldo/main_queue.h>

#include <future>

namespace skaldo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/** Occupies the background queue for as long as it lives, so that accepted frames wait to be decoded. */
class BusyWorkers {
public:
    BusyWorkers()
    {
        const auto released = release_.get_future().share();
        for (int i = 0; i < ScannerSettings::getAvailableThreads() + 64; ++i)
            TaskQueue::background().async([released] { released.wait(); });
    }
    ~BusyWorkers() { release_.set_value(); }

private:
    std::promise<void> release_;
};

class FramePipeline : public CameraTest {
protected:
    /** Does not wait for the decode. */
    void offerFrame()
    {
        phone.camera->sendFrame();
        drainMainQueue();
    }

    bool lastFrameShowsASymbol() const
    {
        return !boundsWhere(handler->getLastFrame().frame, &Rgb::isDark).size().empty();
    }
};

TEST_F(FramePipeline, DecodesOnlyWhileScanningAndTakesTheStrideAsWidth)
{
    phone.camera->rowPadding = 64;
    phone.camera->show(symbol("hello"));
    start();
    sendFrame();
    EXPECT_THAT(takeReads(), IsEmpty());
    EXPECT_TRUE(handler->getLastFrame().frame.empty());

    const auto results = scanOneFrame();
    ASSERT_THAT(bytesOf(results), ElementsAre("hello"));
    EXPECT_EQ(results[0].imageWidth, 1344);
    EXPECT_EQ(handler->getState(), ScannerState::Idle);
    EXPECT_EQ(handler->getLastFrame().frame.width(), 1280);

    phone.camera->showNothing();
    EXPECT_THAT(scanOneFrame(), IsEmpty());
    EXPECT_EQ(handler->getState(), ScannerState::Decoding);
    EXPECT_TRUE(lastFrameShowsASymbol());
}

TEST_F(FramePipeline, FramesDecodedAtOnceGiveOneNotification)
{
    phone.camera->show(symbol("once"));
    start();
    for (int round = 0; round < 5; ++round) {
        handler->changeState(ScannerState::Scanning);
        {
            const BusyWorkers busy;
            for (int frame = 0; frame < 4; ++frame)
                offerFrame();
        }
        runUntilIdle();
        EXPECT_THAT(takeReads(), SizeIs(1));
    }
}

TEST_F(FramePipeline, TheDecodeOfAStoppedScannerIsDiscardedButStillHoldsItsThread)
{
    ScannerSettings::setMaxThreads(1);
    phone.camera->show(symbol("late"));
    start();
    handler->changeState(ScannerState::Scanning);
    bool decoderStopped = false;
    {
        const BusyWorkers busy;
        offerFrame();
        handler->tqScannerVC()->onDecoderStopped([&] { decoderStopped = true; });
        handler->stopScan(nullptr);
        handler->startScannerIn(nullptr, [&] { handler->changeState(ScannerState::Scanning); });
        clock.jump(61ms);
        ASSERT_TRUE(runUntil([&] { return handler->getState() == ScannerState::Scanning; }));
        offerFrame();
        EXPECT_FALSE(decoderStopped);
    }
    runUntilIdle();
    EXPECT_TRUE(decoderStopped);
    EXPECT_THAT(takeReads(), IsEmpty());
    EXPECT_THAT(scanOneFrame(), SizeIs(1));
}

TEST_F(FramePipeline, TheFirstFrameAfterAStopBecomesTheLastFrame)
{
    start();
    handler->stopScan(nullptr);
    phone.camera->show(symbol("first"));
    sendFrame();
    phone.camera->showNothing();
    sendFrame();
    EXPECT_TRUE(lastFrameShowsASymbol());
    EXPECT_THAT(takeReads(), IsEmpty());
}

TEST_F(FramePipeline, LiveModeKeepsTheNewestFrameAndWaitsForTheFirst)
{
    handler->setLastFrame(toImage(symbol("stale")));
    start();
    int ready = 0;
    handler->liveMode().setOn(true);
    handler->liveMode().whenFrameIsReady([&] { ++ready; });
    clock.advance(900ms);
    EXPECT_EQ(ready, 0);
    clock.advance(200ms);
    EXPECT_EQ(ready, 1) << "a silent camera is not waited for";

    handler->liveMode().whenFrameIsReady([&] { ++ready; });
    sendFrame();
    EXPECT_EQ(ready, 2);
    EXPECT_FALSE(lastFrameShowsASymbol());
    phone.camera->show(symbol("new"));
    sendFrame();
    EXPECT_TRUE(lastFrameShowsASymbol());
}

TEST_F(FramePipeline, WithTheAimerLitFramesAreSkippedButNeverForLong)
{
    struct Case {
        int firmware;
        int modulation;
        bool lightSeen;
        std::string_view expected; // a frame for each slot of the blinking
    };
    const Case cases[] = {
        {5, 0, false, "--x--x--x"},
        {7, 5, false, "---xxx---xxx"},
        {4, 3, true, "---------------x-"},
        {4, 3, false, "xxx"},
    };
    for (const auto& [firmware, modulation, lightSeen, expected] : cases) {
        AimerFrameSelector selector(firmware, modulation, [seen = lightSeen](const VideoFrame&) { return seen; });
        selector.setCommandEndTime(100s);
        std::string admitted;
        while (admitted.size() < expected.size()) {
            const Seconds time(100.04 + 0.0148185 * static_cast<double>(admitted.size()));
            admitted += selector.admits({.timestamp = time}, false) ? 'x' : '-';
        }
        EXPECT_EQ(admitted, expected) << "firmware " << firmware;
    }
}

TEST_F(FramePipeline, NothingIsDecodedOrShownDuringAnExchangeWithTheAimer)
{
    handler->params().param_tqQMRCameraMode = kCameraModeAimer;
    phone.camera->show(symbol("aimed"));
    start();
    handler->tqScannerVC()->setTqAimerComunicationInProgress(true);
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_THAT(scanOneFrame(), IsEmpty());
    EXPECT_FALSE(handler->getPreviewLayer()->shownFrame());

    handler->tqScannerVC()->setTqAimerComunicationInProgress(false);
    EXPECT_THAT(scanOneFrame(), SizeIs(1));
    EXPECT_TRUE(handler->getPreviewLayer()->shownFrame());
}

TEST_F(FramePipeline, AnImageCameraPlaysPicturesOfAnySizeWithinTheUsualRegion)
{
    GrayImage tall(400, 1000, 255);
    paste(tall, symbol("at the edge"), {0, 0});
    setCamera(std::make_shared<ImageCamera>(std::vector{toImage(symbol("small")), Image(), toImage(tall)}));
    handler->params().decoderROI = {2, 2, 96, 96};
    handler->startScannerIn(nullptr, nullptr);

    std::vector<std::string> texts;
    for (int frame = 0; frame < 3; ++frame) {
        handler->changeState(ScannerState::Scanning);
        clock.advance(34ms);
        for (const auto& read : takeReads())
            texts.push_back(read.front().bytes);
    }
    EXPECT_THAT(texts, ElementsAre("small", "at the edge", "small"));
}

} // namespace
} // namespace skaldo::test
