#include "camera/camera_test.h"

#include <thread>

namespace skaldo::test {
namespace {

using testing::ElementsAre;

class StartStop : public CameraTest {
protected:
    TQCameraHandler::Completion note(std::string event)
    {
        return [this, event] { events.push_back(event); };
    }

    std::vector<std::string> events;
};

TEST_F(StartStop, AScannerFillsItsViewAndIsGoneSixtyMillisecondsAfterTheStop)
{
    const auto view = phone.addView({20, 30, 300, 200});
    EXPECT_EQ(handler->getState(), ScannerState::None);

    handler->startScannerIn(view, note("started"));
    EXPECT_THAT(events, ElementsAre("started"));
    EXPECT_EQ(handler->getState(), ScannerState::Idle);
    EXPECT_EQ(handler->scannerView()->parent(), view);
    EXPECT_EQ(handler->scannerView()->frame(), view->bounds());
    EXPECT_EQ(handler->tqScannerVC()->parent(), Application::shared().rootViewController());

    handler->turnFlash(true);
    handler->stopScan(note("stopped"));
    EXPECT_FALSE(phone.camera->isTorchOn());
    handler->changeState(ScannerState::Scanning);
    clock.advance(59ms);
    EXPECT_EQ(handler->getState(), ScannerState::Stopping);
    EXPECT_TRUE(phone.camera->isRunning());

    clock.advance(2ms);
    EXPECT_THAT(events, ElementsAre("started", "stopped"));
    EXPECT_FALSE(handler->isScannerAttached());
    EXPECT_FALSE(phone.camera->isRunning());
    EXPECT_TRUE(view->children().empty());
    EXPECT_TRUE(Application::shared().rootViewController()->children().empty());
}

TEST_F(StartStop, ASecondStartKeepsTheScannerOnlyInTheSameView)
{
    const auto first = phone.addView({0, 0, 100, 100});
    const auto second = phone.addView({100, 0, 100, 100});
    start(first);
    handler->startScannerIn(first, note("same"));
    EXPECT_EQ(phone.camera->startCount, 1);

    handler->startScannerIn(second, note("other"));
    EXPECT_THAT(events, ElementsAre("same"));
    clock.advance(61ms);
    EXPECT_THAT(events, ElementsAre("same", "other"));
    EXPECT_TRUE(first->children().empty());
    EXPECT_EQ(handler->scannerView()->parent(), second);
}

TEST_F(StartStop, RequestsMadeDuringAStopRunInOrderAndSpareTheNewerScanner)
{
    const auto view = phone.addView({0, 0, 100, 100});
    start(view);
    handler->stopScan([&] {
        events.emplace_back("stop");
        handler->startScannerIn(view, note("start from the completion"));
    });
    clock.advance(30ms);
    handler->stopScan(note("second stop"));
    std::thread([&] { handler->startScannerIn(view, note("start")); }).join();

    clock.advance(1s);
    EXPECT_THAT(events, ElementsAre("stop", "second stop", "start", "start from the completion"));
    EXPECT_EQ(handler->getState(), ScannerState::Idle);
    EXPECT_TRUE(phone.camera->isRunning());
    EXPECT_EQ(phone.camera->startCount, 2);
}

TEST_F(StartStop, ACameraThatCannotBeOpenedIsReportedAndTheObserverMayStop)
{
    const auto observer = NotificationCenter::shared().observe(kDecoderResultNotification, [&](const auto& posted) {
        events.emplace_back(std::any_cast<bool>(posted.object) ? "failed" : "");
        handler->stopScan(note("stopped"));
    });
    const std::function<void(bool)> faults[] = {
        [&](bool on) { phone.camera->canOpen = !on; },
        [&](bool on) { phone.provider->status = on ? CameraAuthorization::Denied : CameraAuthorization::Authorized; },
        [&](bool on) {
            phone.provider->cameras = {phone.camera};
            handler->settings().setUseFrontCamera(on);
        },
    };
    for (const auto& setFault : faults) {
        setFault(true);
        handler->startScannerIn(nullptr, note("started"));
        handler->toggleZoom();
        handler->toggleFlash();
        handler->setDecoderROI();
        clock.advance(5s);
        EXPECT_THAT(std::exchange(events, {}), ElementsAre("failed", "started", "stopped"));
        EXPECT_TRUE(phone.window()->children().empty());
        setFault(false);
    }
    EXPECT_EQ(phone.camera->startCount, 0);
}

TEST_F(StartStop, AFullScreenScannerHidesTheNavigationBarAndLeavesItAsItWas)
{
    const auto navigation = std::make_shared<NavigationController>(std::make_shared<View>(ViewRect{0, 0, 640, 360}));
    Application::shared().setRootViewController(navigation);
    for (const bool wasHidden : {false, true}) {
        navigation->setNavigationBarHidden(wasHidden);
        start();
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        stop();
        EXPECT_EQ(navigation->isNavigationBarHidden(), wasHidden);
    }

    const auto page = std::make_shared<ViewController>();
    navigation->setNavigationBarHidden(false);
    navigation->present(page);
    start(page->view());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_EQ(handler->tqScannerVC()->parent(), page);
    EXPECT_EQ(viewControllerForView(nullptr, false), page);
}

TEST_F(StartStop, AHandlerReleasedOnAnotherThreadTakesItsScannerDown)
{
    start();
    handler->turnFlash(true);
    handler->changeState(ScannerState::Scanning);
    phone.camera->sendFrame();
    std::thread([&] { handler.reset(); }).join();
    clock.advance(5s);

    EXPECT_FALSE(phone.camera->isRunning());
    EXPECT_FALSE(phone.camera->isTorchOn());
    EXPECT_TRUE(phone.window()->children().empty());
}

} // namespace
} // namespace skaldo::test
