#include "camera/capture/camera_setup.h"

#include "camera/camera_test.h"

namespace skaldo::test {
namespace {

using CameraSetup = CameraTest;

TEST_F(CameraSetup, ChoosesTheFormatAndTheFrameRate)
{
    struct Case {
        bool hiRes;
        bool highRate;
        int processors;
        int width;
        double formatRate;
        std::optional<Seconds> minFrameDuration;
    };
    const Case cases[] = {
        {false, false, 4, 1280, 30, std::nullopt},
        {false, true, 4, 1280, 60, Seconds(1.0 / 60)},
        {true, true, 4, 1920, 30, std::nullopt},
        {false, true, 1, 1280, 30, Seconds(1.0 / 15)},
    };
    for (const Case& each : cases) {
        ScannerSettings settings;
        settings.enableHiRes(each.hiRes);
        settings.use60fps(each.highRate);
        const auto session = CaptureSession::open(phone.camera, LateFrames::Discard, {});
        EXPECT_EQ(configureCapture(*session, settings, each.processors).value().width, each.width);
        EXPECT_EQ(session->settings().format.maxFrameRate, each.formatRate);
        EXPECT_EQ(session->settings().minFrameDuration, each.minFrameDuration);
    }
}

TEST_F(CameraSetup, FitsTheZoomStepsToTheFormat)
{
    struct Case {
        ZoomLevels wanted;
        double maxFactor;
        std::optional<double> threshold;
        std::optional<ZoomLevels> expected;
    };
    const Case cases[] = {
        {{300, 500}, 4, {}, ZoomLevels{300, 400}}, {{113, 900}, 4.35, {}, ZoomLevels{113, 435}},
        {{0, 400}, 6, 1.5, ZoomLevels{150, 300}},  {{0, 400}, 6, {}, ZoomLevels{200, 400}},
        {{0, 400}, 2, {}, ZoomLevels{0, 0}},       {{200, 400}, 1.1, {}, std::nullopt},
    };
    for (const auto& [wanted, maxFactor, threshold, expected] : cases)
        EXPECT_EQ(fitZoomLevels(wanted, {.maxZoomFactor = maxFactor, .zoomUpscaleThreshold = threshold}), expected);
}

TEST_F(CameraSetup, NeverAppliesAZoomFactorThatTheCameraLacks)
{
    phone.camera->availableFormats = {{.width = 1280, .height = 720, .maxZoomFactor = 2}};
    ScannerSettings::setZoomLevels({0, 400});
    start();
    for (const int level : {1, 2, 7}) {
        handler->toggleZoomAtLevel(level);
        EXPECT_EQ(phone.camera->zoomFactor, 1);
    }
    handler->toggleZoom();
    EXPECT_EQ(handler->getCurrentZoomLevel(), 0);
}

TEST_F(CameraSetup, ExposesDarkScenesLonger)
{
    start();
    for (const auto& [brightness, milliseconds] : {std::pair{-0.5F, 23.3305}, {-1.5F, 45.0}, {-3.0F, 60.0}}) {
        phone.camera->brightness = brightness;
        sendFrame();
        EXPECT_EQ(phone.camera->exposure, ExposureMode::Custom);
        EXPECT_NEAR(phone.camera->exposureDuration / 1ms, milliseconds, 1e-4);
        EXPECT_EQ(phone.camera->iso, 500);
    }
    phone.camera->brightness = 0;
    sendFrame();
    EXPECT_EQ(phone.camera->exposure, ExposureMode::Continuous);
}

TEST_F(CameraSetup, RefocusesWithTheChosenPeriodWhileItRuns)
{
    const auto focusingsWithin = [&](Seconds time) {
        phone.camera->focusModes.clear();
        clock.advance(time);
        return phone.camera->focusModes.size();
    };
    start();
    EXPECT_EQ(focusingsWithin(10s), 3U);
    handler->resetFocusTimer(0);
    EXPECT_EQ(focusingsWithin(10s), 0U);
    stop();
    handler->resetFocusTimer(1);
    EXPECT_EQ(focusingsWithin(10s), 0U);
    start();
    EXPECT_EQ(focusingsWithin(10s), 10U);
}

} // namespace
} // namespace skaldo::test
