#include "platform/camera/capture_session.h"

#include "camera/camera_test.h"

#include <thread>

namespace skaldo::test {
namespace {

using testing::ElementsAre;

class Capture : public CameraTest {
protected:
    /** A running session that notes the gray level of each frame. */
    std::unique_ptr<CaptureSession> record(LateFrames lateFrames, std::vector<int>& levels, int width = 1280,
                                           int height = 720)
    {
        auto session = CaptureSession::open(phone.camera, lateFrames,
                                            [&levels](const VideoFrame& frame) { levels.push_back(frame.luma[0]); });
        session->setPreset(width, height);
        session->start();
        return session;
    }

    /** From a buffer that is gone when the call returns. */
    void send(std::uint8_t level, int claimedHeight = 2)
    {
        std::vector<std::uint8_t> buffer(4, level);
        phone.camera->sendFrame({2, claimedHeight, buffer, 2, buffer, 2});
        std::ranges::fill(buffer, 0);
    }
};

TEST_F(Capture, LateFramesAreDiscardedOrKeptAndMalformedOnesIgnored)
{
    std::vector<int> newest;
    std::vector<int> all;
    const auto discarding = record(LateFrames::Discard, newest);
    const auto keeping = record(LateFrames::Keep, all);
    std::thread([&] {
        send(1);
        send(2);
        send(3, 3);
        send(4, -1);
    }).join();
    runUntilIdle();

    EXPECT_THAT(newest, ElementsAre(2));
    EXPECT_THAT(all, ElementsAre(1, 2));
}

TEST_F(Capture, TheNewestSessionSetsTheFormatUntilItEnds)
{
    std::vector<int> first;
    std::vector<int> second;
    const auto older = record(LateFrames::Keep, first);
    auto newer = record(LateFrames::Keep, second, 640, 480);
    EXPECT_EQ(phone.camera->settings.format.width, 640);

    send(1);
    newer.reset();
    send(2);
    runUntilIdle();
    EXPECT_EQ(phone.camera->settings.format.width, 1280);
    EXPECT_THAT(first, ElementsAre(1, 2));
    EXPECT_THAT(second, ElementsAre());
}

} // namespace
} // namespace skaldo::test
