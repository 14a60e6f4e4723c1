#include "camera/camera_test.h"

#include <skaldo/overlay.h>

namespace skaldo::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

class Preview : public CameraTest {
protected:
    static ViewRect engineRect()
    {
        float left = 0, top = 0, width = 0, height = 0;
        TQB_getScanningRect(kCodeMaskNone, &left, &top, &width, &height);
        return {left, top, width, height};
    }

    void startWithOverlay(std::shared_ptr<View> view)
    {
        start(std::move(view));
        handler->overlay().addToPreviewLayer(handler->getPreviewLayer());
        sendFrame();
    }

    Image picture() const { return renderLayer(*handler->getPreviewLayer()); }

    void expectOutlineAndLastFrameOnTheCode(InterfaceOrientation orientation)
    {
        const auto results = scanOneFrame();
        ASSERT_THAT(results, SizeIs(1));
        const TQLocation location = *results[0].locationPoints;
        const ViewRect code = boundsWhere(picture(), &Rgb::isDark);
        handler->overlay().showLocation(location, results[0].imageWidth, results[0].imageHeight);
        EXPECT_THAT(boundsWhere(picture(), &Rgb::isGreen), IsNearRect(insetRect(code, -2), 3));

        const CameraFrame last = handler->getLastFrame();
        if (orientation == InterfaceOrientation::PortraitUpsideDown) {
            EXPECT_TRUE(last.frame.empty());
            return;
        }
        const ViewRect inFrame = boundsWhere(last.frame, &Rgb::isDark);
        const double scale = picture().width() / static_cast<double>(last.frame.width());
        EXPECT_THAT((ViewRect{inFrame.x * scale, inFrame.y * scale, inFrame.width * scale, inFrame.height * scale}),
                    IsNearRect(code, 2));
        EXPECT_THAT(rectBetween(last.imagePointFor({location.p1().x, location.p1().y}),
                                last.imagePointFor({location.p3().x, location.p3().y})),
                    IsNearRect(inFrame, 5));
    }
};

TEST_F(Preview, OutlineAndLastFrameSitOnTheCodeInEveryOrientation)
{
    TQOverlay::setViewportVisible(false);
    TQOverlay::setBlinkingLineVisible(false);
    for (const auto& camera : {phone.camera, phone.frontCamera}) {
        camera->rowPadding = 64;
        camera->show(symbol("outline"), PointI{800, 200});
        handler->settings().setUseFrontCamera(camera == phone.frontCamera);
        for (const auto orientation : kOrientations) {
            SCOPED_TRACE(static_cast<int>(orientation));
            phone.turnTo(orientation);
            startWithOverlay(phone.addView({10, 10, 300, 280}));
            expectOutlineAndLastFrameOnTheCode(orientation);
            clock.advance(500ms);
            EXPECT_EQ(boundsWhere(picture(), &Rgb::isGreen), ViewRect{});
            stop();
        }
    }
}

TEST_F(Preview, TheRegionIsTurnedAndCutToWhatTheViewShows)
{
    struct Case {
        InterfaceOrientation orientation;
        ViewSize view;
        ViewRect region;
        ViewRect expected;
    };
    using enum InterfaceOrientation;
    const Case cases[] = {
        {LandscapeRight, {320, 180}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {LandscapeLeft, {320, 180}, {10, 20, 30, 40}, {60, 40, 30, 40}},
        {Portrait, {180, 320}, {10, 20, 30, 40}, {20, 60, 40, 30}},
        {PortraitUpsideDown, {180, 320}, {10, 20, 30, 40}, {40, 10, 40, 30}},
        {LandscapeRight, {160, 180}, {0, 0, 100, 100}, {25, 0, 50, 100}},
        {Portrait, {90, 320}, {0, 0, 50, 100}, {0, 50, 100, 25}},
        {Portrait, {0, 0}, {0, 0, 100, 100}, {0, 0, 100, 100}},
        {LandscapeRight, {320, 0}, {2, 2, 96, 96}, {2, 2, 96, 96}},
    };
    for (const auto& [orientation, view, region, expected] : cases) {
        phone.turnTo(orientation);
        handler->params().decoderROI = region;
        start(phone.addView({0, 0, view.width, view.height}));
        EXPECT_THAT(engineRect(), IsNearRect(expected, 0.01));
        EXPECT_GT(handler->getScannerRatio(), 0);
    }

    handler->params().param_tqUseAutoRect = true;
    start(phone.addView({0, 0, 160, 180}));
    EXPECT_THAT(engineRect(), IsNearRect((ViewRect{27, 2, 46, 96}), 0.01));
}

TEST_F(Preview, ACodeOutsideTheViewOrTheRegionOrOffTheTargetIsNotRead)
{
    phone.camera->show(symbol("left"), PointI{100, 300});
    start(phone.addView({0, 0, 200, 200}));
    EXPECT_THAT(scanOneFrame(), IsEmpty());

    start();
    const auto scanWith = [&](ViewRect region, ViewRect target) {
        handler->params().decoderROI = region;
        handler->params().targetRectWindow = target;
        handler->setDecoderROI();
        return scanOneFrame();
    };
    EXPECT_THAT(scanWith({50, 0, 50, 100}, {}), IsEmpty());
    EXPECT_THAT(scanWith({0, 0, 50, 100}, {}), SizeIs(1));
    EXPECT_THAT(scanWith({0, 0, 100, 100}, {45, 45, 10, 10}), IsEmpty());
    EXPECT_THAT(scanWith({0, 0, 100, 100}, {-10, 40, 25, 20}), SizeIs(1));
}

TEST_F(Preview, TheViewportSurroundsTheRegionAndFollowsTheEngine)
{
    TQOverlay::setBlinkingLineVisible(false);
    handler->params().decoderROI = {10, 20, 30, 40};
    for (const auto orientation : kOrientations) {
        phone.turnTo(orientation);
        startWithOverlay(phone.addView({0, 0, 200, 300}));
        EXPECT_THAT(boundsWhere(picture(), &Rgb::isRed), IsNearRect((ViewRect{20, 60, 60, 120}), 2));
        EXPECT_NEAR(pixelAt(picture(), 150, 250).green, 128, 2);
        EXPECT_EQ(pixelAt(picture(), 50, 120).green, 255);
    }

    TQB_setScanningRect(kCodeMaskAll, 0, 0, 100, 100);
    clock.advance(100ms);
    EXPECT_EQ(pixelAt(picture(), 150, 250).green, 255);
}

TEST_F(Preview, TheLinesFollowTheDirectionsAndBlinkUnlessStopped)
{
    TQOverlay::setViewportVisible(false);
    TQOverlay::setBlinkingLineWidth(2);
    TQB_setDirection(kDirectionVertical);
    phone.turnTo(InterfaceOrientation::Portrait);
    startWithOverlay(phone.addView({0, 0, 200, 300}));
    EXPECT_EQ(boundsWhere(picture(), &Rgb::isRed), (ViewRect{0, 149, 200, 2}));

    const auto lineShowsAfter = [&](Seconds time) {
        clock.advance(time);
        return pixelAt(picture(), 20, 150).isRed();
    };
    TQOverlay::setPaused(true);
    EXPECT_FALSE(lineShowsAfter(250ms));
    EXPECT_TRUE(lineShowsAfter(250ms));

    TQOverlay::setPauseMode(TQOverlay::kPauseModeStopBlinking);
    TQB_setDirection(kDirectionOmni);
    EXPECT_TRUE(lineShowsAfter(250ms));
    EXPECT_TRUE(lineShowsAfter(100ms));
    EXPECT_TRUE(pixelAt(picture(), 50, 75).isRed()) << "a diagonal";
}

TEST_F(Preview, ARotationTurnsThePreviewAndTheNextFrames)
{
    phone.camera->show(symbol("turn"));
    start();
    EXPECT_EQ(handler->getCameraFOV(nullptr), (ViewSize{1280, 720}));
    phone.turnTo(InterfaceOrientation::Portrait);
    clock.advance(100ms);

    ASSERT_THAT(scanOneFrame(), SizeIs(1));
    EXPECT_EQ(handler->getPreviewLayer()->quarterTurns(), 1);
    EXPECT_EQ(handler->getLastFrame().frameOrientation, FrameOrientation::Portrait);
    EXPECT_EQ(handler->getLastFrame().frame.height(), 1280);

    stop();
    EXPECT_EQ(handler->getCameraFOV(phone.addView({0, 0, 100, 100}).get()), (ViewSize{720, 720}));
}

} // namespace
} // namespace skaldo::test
