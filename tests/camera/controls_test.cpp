#include "camera/camera_test.h"

#include <skaldo/overlay.h>

namespace skaldo::test {
namespace {

class Controls : public CameraTest {
protected:
    Controls()
    {
        handler->params().param_tqShowZoom = true;
        handler->params().param_tqShowFlash = true;
    }

    const ControlSet& controls() const { return handler->controls().current(); }

    int closeCount = 0;
    Subscription closes =
        NotificationCenter::shared().observe(kCloseButtonNotification, [this](auto&) { ++closeCount; });
};

TEST_F(Controls, TapsOnTheScreenZoomLightAndClose)
{
    constexpr ViewPoint kZoom{40, 320};
    constexpr ViewPoint kTorch{600, 320};
    constexpr ViewPoint kClose{600, 20};
    handler->startScannerIn(nullptr, nullptr);
    EXPECT_FALSE(phone.window()->tapAt(kClose)) << "right after the start";
    clock.advance(200ms);

    for (const auto& [factor, title] : {std::pair{2, "Zoom x1"}, {4, "Zoom x2"}, {1, "Zoom"}, {2, "Zoom x1"}}) {
        phone.window()->tapAt(kZoom);
        EXPECT_EQ(phone.camera->zoomFactor, factor);
        EXPECT_EQ(controls().zoom->face().title, title);
    }
    phone.window()->tapAt(kTorch);
    EXPECT_TRUE(phone.camera->isTorchOn());
    EXPECT_EQ(controls().torch->face().title, "Flash (ON)");
    phone.window()->tapAt(kClose);
    EXPECT_EQ(closeCount, 1);

    stop();
    start();
    EXPECT_EQ(phone.camera->zoomFactor, 1);
    EXPECT_EQ(controls().torch->face().title, "Flash");
}

TEST_F(Controls, ButtonsFollowTheOptionsAndTheCamera)
{
    handler->params().param_tqShowZoom = false;
    phone.camera->availableFeatures.torch = false;
    start(phone.addView({0, 0, 300, 200}));
    EXPECT_FALSE(controls().zoom->tap());
    EXPECT_FALSE(controls().torch->tap());
    EXPECT_FALSE(controls().close);
    const Image blank = renderLayer(*controls().zoom);
    controls().zoom->setEnabled(true);
    EXPECT_NE(renderLayer(*controls().zoom), blank) << "only an enabled button shows its title";

    handler->params().param_tqShowPreview = false;
    start();
    EXPECT_TRUE(handler->scannerView()->isHidden());
    EXPECT_TRUE(handler->scannerView()->children().empty());
}

TEST_F(Controls, LayoutsKeepOutOfTheSafeAreaAndFollowAResize)
{
    phone.window()->setSafeAreaInsets({20, 10});
    start();
    phone.turnTo(InterfaceOrientation::Portrait);
    EXPECT_EQ(controls().close->frame(), (ViewRect{308, 26, 30, 30}));
    EXPECT_EQ(controls().zoom->frame(), (ViewRect{22, 574, 40, 40}));
    EXPECT_EQ(controls().torch->frame(), (ViewRect{298, 574, 40, 40}));
    EXPECT_EQ(controls().timeoutBar->frame(), (ViewRect{22, 624, 316, 22}));
    EXPECT_EQ(controls().container->viewWithTag(kTagViewFinder)->frame(), (ViewRect{22, 62, 316, 502}));

    TQOverlay::setOverlayMode(TQOverlay::kModeDrawn);
    phone.bundle->images["ic_flash_outline"] = Image(1, 1, PixelFormat::Gray8, {0});
    handler->params().param_tqShowClose = true;
    start(phone.addView({0, 100, 300, 200}));
    EXPECT_EQ(controls().zoom->frame(), (ViewRect{16, 10, 100, 50}));
    EXPECT_EQ(controls().torch->frame(), (ViewRect{234, 10, 50, 50}));
    EXPECT_EQ(controls().close->frame(), (ViewRect{184, 134, 100, 50}));
    EXPECT_FALSE(controls().timeoutBar);
}

TEST_F(Controls, TheHostsInterfaceIsWiredAsFarAsItGoes)
{
    const auto close = std::make_shared<Button>();
    close->setTag(kTagCloseButton);
    const auto viewFinder = std::make_shared<View>(ViewRect{50, 50, 100, 80});
    viewFinder->setTag(kTagViewFinder);
    phone.bundle->interfaces["QMRScannerView"] = [&] {
        auto root = std::make_shared<View>();
        root->addChild(close);
        root->addChild(viewFinder);
        return root;
    };
    start();

    EXPECT_TRUE(close->tap());
    EXPECT_EQ(closeCount, 1);
    EXPECT_THAT(boundsWhere(renderLayer(*phone.window()), &Rgb::isRed), IsNearRect(viewFinder->frame(), 1));
    handler->resetProgressViewWithDuration(5);
    handler->toggleZoom();
    handler->turnFlash(true);
    handler->turnFlash(false);
    EXPECT_FALSE(phone.camera->isTorchOn());

    handler.reset();
    close->tap();
    EXPECT_EQ(closeCount, 1);
}

TEST_F(Controls, TheTorchLightsEvenIfItWasAskedForBeforeTheScannerStarted)
{
    handler->turnFlash(true);
    start();
    handler->turnFlash(true);
    handler->turnFlash(true);
    EXPECT_TRUE(phone.camera->isTorchOn());
    EXPECT_EQ(phone.camera->torchSwitches.size(), 1U);
}

TEST_F(Controls, WithTheAimerTheTorchButtonWaitsForTheAccessory)
{
    std::function<void(bool)> answer;
    handler->params().param_tqQMRCameraMode = kCameraModeAimer;
    handler->params().param_tqAimerFlashState = true;
    handler->setAimerHooks({.enableIllumination = [&](bool on, std::function<void(bool)> completion) {
        EXPECT_FALSE(on);
        answer = std::move(completion);
    }});
    start();

    ASSERT_TRUE(controls().torch->tap());
    EXPECT_FALSE(controls().torch->tap());
    answer(false);
    EXPECT_TRUE(controls().torch->tap());
    EXPECT_TRUE(phone.camera->torchSwitches.empty());
}

TEST_F(Controls, TheTimeoutBarEmptiesAndThenHides)
{
    start();
    const auto bar = controls().timeoutBar;
    EXPECT_TRUE(bar->isHidden());
    handler->resetProgressViewWithDuration(5);
    clock.advance(1010ms);
    EXPECT_DOUBLE_EQ(bar->progress(), 0.8);
    clock.advance(4s);
    EXPECT_EQ(bar->progress(), 0);
    EXPECT_FALSE(bar->isHidden());
    clock.advance(250ms);
    EXPECT_TRUE(bar->isHidden());
}

} // namespace
} // namespace skaldo::test
