/*
 * Checks when the camera runs, how a read ends, and which announcements, sounds and lights go with
 * it. Time is simulated: a test starts a read, advances the clock just short of a limit or past
 * it, and looks at the texts, the trigger notifications and the state of the fake camera. The
 * Trigger fixture adds a way to wait without frames and a list of the announcements. A read that
 * ends without a code shows up as kNoRead, and takeTexts() empties the recorder for the next
 * check.
 */
#include "camera_reader/camera_reader_fixture.h"

#include "camera_reader/settings/preview_switches.h"
#include "support/platform/captured_log.h"

#include <skaldo/camera_reader_notifications.h>
#include <skaldo/notification_center.h>

namespace skaldo::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Connecting = CameraReaderTest;

class Trigger : public CameraReaderTest {
protected:
    /** Lets time pass without the cost of decoding a blank scene. */
    void wait(Seconds duration)
    {
        camera.sendsFramesByItself = false;
        clock.advance(duration);
        // Always leaves the frames switched on, even if a test had switched them off before the
        // call.
        camera.sendsFramesByItself = true;
    }

    static bool tapSoftTrigger()
    {
        const ViewRect screen = FakePhone::window()->bounds();
        // Aims at the middle of the screen, 45 above its lower edge. The result tells whether
        // anything there took the tap.
        return FakePhone::window()->tapAt({screen.center().x, screen.bottom() - 45});
    }

    // Declared before the subscription, whose handler writes to it, so it exists first and is
    // destroyed last.
    std::vector<bool> announced;
    const Subscription announcements =
        NotificationCenter::shared().observe(kTriggerNotification, [this](const Notification& note) {
            announced.push_back(std::any_cast<bool>(note.object));
        });
};

TEST_F(Connecting, NeedsThePermissionToUseTheCamera)
{
    phone.provider->status = CameraAuthorization::Denied;
    EXPECT_EQ(tryToConnect(), "com.quillon.sdk 200");

    phone.provider->status = CameraAuthorization::NotDetermined;
    phone.provider->userGrantsAccess = false;
    EXPECT_EQ(tryToConnect(), "com.quillon.sdk 201");

    phone.provider->status = CameraAuthorization::NotDetermined;
    phone.provider->userGrantsAccess = true;
    EXPECT_EQ(tryToConnect(), "none");
    // Three attempts but two questions: after an earlier refusal the user is not asked again.
    EXPECT_EQ(phone.provider->requestCount, 2);
}

TEST_F(Connecting, ACameraThatCannotBeOpenedEndsTheConnectionCleanly)
{
    connect(CameraMode::NoAimer, kPreviewOptionHardwareTrigger);
    // Set after connect(), so the failure comes with the scan, on a connection that already has a
    // view and the volume buttons to give back.
    camera.canOpen = false;
    scan();
    EXPECT_EQ(reader->connectionState(), ConnectionState::Disconnected);
    EXPECT_THAT(FakePhone::window()->children(), IsEmpty());
    EXPECT_FALSE(phone.volume->isActive());

    camera.canOpen = true;
    camera.show(qr("again"));
    reconnect();
    scan();
    EXPECT_THAT(takeTexts(), ElementsAre("again"));
}

TEST_F(Connecting, TheModeChoosesTheCameraAndItsLight)
{
    phone.frontCamera->show(qr("front"));
    connect(CameraMode::FrontCamera, kPreviewOptionHighResolution);
    scan();
    EXPECT_THAT(takeTexts(), ElementsAre("front"));
    EXPECT_EQ(phone.frontCamera->settings.format.width, 1920);

    connect(CameraMode::PassiveAimer);
    configure({"SET SYMBOL.C128 ON", "SET LIGHT.INTERNAL-ENABLE OFF"});
    const GrayImage code = render(BARCODE_CODE128, "aim", {.height = 30});
    // The same code is not read here at the edge, but is read below from the default position.
    camera.show(code, PointI{50, 0});
    scan();
    EXPECT_THAT(takeTexts(), IsEmpty());
    // The light is on although the command above switched it off.
    EXPECT_TRUE(camera.isTorchOn());
    camera.show(code);
    clock.advance(kMoment);
    EXPECT_THAT(takeTexts(), ElementsAre("aim"));
}

TEST(PreviewSwitches, TheSoftTriggerNeedsAPreview)
{
    const CapturedLog log;
    const auto shown =
        PreviewSwitches::decode(CameraMode::PassiveAimer, kPreviewOptionPaused | kPreviewOptionAlwaysShow);
    EXPECT_TRUE(shown.showPreview && shown.useSWTrigger && shown.showZoom && !shown.showFlash);
    // -1 sets every option bit, and still this mode has no soft trigger and logs no conflict.
    EXPECT_FALSE(PreviewSwitches::decode(CameraMode::NoAimer, -1).useSWTrigger);
    EXPECT_THAT(log.messages(), IsEmpty());

    EXPECT_FALSE(PreviewSwitches::decode(CameraMode::PassiveAimer, kPreviewOptionPaused).useSWTrigger);
    // The log holds everything since the start of the test, so a single message also shows that
    // the earlier calls stayed silent.
    EXPECT_THAT(log.messages(), ElementsAre(HasSubstr("ZE-Darizo: Conflicting settings")));
}

TEST_F(Trigger, ATimeoutGivesExactlyOneBadRead)
{
    connect();
    reader->setImageResultEnabled(true);
    reader->setSVGResultEnabled(true);
    configure({"SET DECODER.MAX-SCAN-TIMEOUT 3", "TRIGGER ON"});
    // Just short of the 3 s limit: the scan has been announced, and no end of it yet.
    wait(Seconds(2.99));
    EXPECT_THAT(announced, ElementsAre(true));

    // Stopping while the bad read is being delivered must not report a second one; the 10 s that
    // follow would bring it to light.
    recorder->onRead = [&](const QMRReadResults&) { reader->stopScanning(); };
    clock.advance(Seconds(10));
    EXPECT_FALSE(lastRead().image.empty());
    EXPECT_THAT(takeTexts(), ElementsAre(kNoRead));
    EXPECT_FALSE(announced.back());
    EXPECT_FALSE(camera.isRunning());
}

TEST_F(Trigger, OffReportsOnlyAReadThatIsOpen)
{
    connect();
    reader->setImageResultEnabled(true);
    // A limit of 0 means none, as the 200 s wait below shows. TRIGGER OFF comes with no read open
    // and so reports nothing.
    configure({"SET DECODER.MAX-SCAN-TIMEOUT 0", "TRIGGER OFF"});
    for (int i = 0; i < 3; ++i) {
        reader->startScanning();
        reader->stopScanning();
        // The second stop finds no open read, so three rounds give three bad reads and not six.
        reader->stopScanning();
    }
    reader->startScanning();
    wait(Seconds(200));
    EXPECT_THAT(takeTexts(), ElementsAre(kNoRead, kNoRead, kNoRead));
    EXPECT_TRUE(camera.isRunning());

    post("btnCloseAction");
    clock.advance(kMoment);
    EXPECT_THAT(takeTexts(), ElementsAre(kNoRead));
    EXPECT_FALSE(camera.isRunning());
}

TEST_F(Trigger, StoppingAndRestartingInsideTheResultCallbackWorksEveryTime)
{
    constexpr std::size_t kReads = 300;
    // One small format keeps the 300 decodes short.
    camera.availableFormats = {{.width = 320, .height = 180}};
    camera.show(render(BARCODE_QRCODE, "again", {.margin = 20}));
    connect();
    reader->setImageResultEnabled(true);
    recorder->onRead = [&](const QMRReadResults& results) {
        const std::size_t count = recorder->reads.size();
        EXPECT_EQ(results.readResults.at(0).resultID, std::to_string(count));
        // Even counts stop and then start, odd ones start without stopping. The last count, 300,
        // is even, so the series ends with a stop and the camera off.
        if (count % 2 == 0)
            reader->stopScanning();
        if (count < kReads)
            reader->startScanning();
    };
    reader->startScanning();
    clock.advance(kReads * kMoment);

    // Each() also accepts an empty list, so the number of reads has to be checked first.
    EXPECT_EQ(recorder->reads.size(), kReads);
    EXPECT_THAT(takeTexts(), Each("again"));
    EXPECT_FALSE(camera.isRunning());
}

TEST_F(Trigger, TheReaderMayBeReleasedInsideItsCallbacks)
{
    camera.show(qr("last"));
    connect();
    // A continuous scan would go on after its read, so releasing the reader has to end the scan
    // and the light as well.
    configure({"SET TRIGGER.TYPE 5", "SET LIGHT.INTERNAL-ENABLE ON"});
    recorder->onRead = [&](const QMRReadResults&) { reader.reset(); };
    scan();
    EXPECT_THAT(takeTexts(), ElementsAre("last"));
    EXPECT_FALSE(camera.isRunning());

    connect();
    // Subscribed after connect(), so the new reader is released by the announcement of its own
    // scan, before any result.
    const auto release =
        NotificationCenter::shared().observe(kTriggerNotification, [&](const Notification&) { reader.reset(); });
    scan();
    EXPECT_THAT(FakePhone::window()->children(), IsEmpty());
}

TEST_F(Trigger, AContinuousScanGoesOnUntilNothingIsReadForTheTimeout)
{
    connect();
    reader->setImageResultEnabled(true);
    configure({"SET TRIGGER.TYPE 5", "SET DECODER.MAX-SCAN-TIMEOUT 2", "TRIGGER ON"});
    for (const auto* text : {"one", "two", "three"}) {
        // Three waits of 1.5 s exceed the 2 s limit together but not singly: each read starts the
        // time anew. Only the 3 s without a frame at the end run it out.
        wait(Seconds(1.5));
        camera.show(qr(text));
        camera.sendFrame();
        runUntilIdle();
    }
    wait(Seconds(3));

    EXPECT_THAT(takeTexts(), ElementsAre("one", "two", "three", kNoRead));
    // One announcement for the start, one for each of the three reads, and a final false for the
    // timeout.
    EXPECT_THAT(announced, ElementsAre(true, true, true, true, false));
    EXPECT_THAT(phone.sounds->played, Each(RecordingSoundPlayer::kFirstId));
    EXPECT_EQ(camera.startCount, 1);
}

TEST_F(Trigger, TheLightIsTheRunningScannersOrElseTheNextOnes)
{
    connect();
    configure({"TRIGGER ON", "SET LIGHT.INTERNAL-ENABLE ON"});
    EXPECT_TRUE(camera.isTorchOn());
    EXPECT_EQ(ask("GET LIGHT.INTERNAL-ENABLE"), "ON");
    configure({"TRIGGER OFF"});
    // The light switched on during a scan belonged to that scan, and its end puts the setting
    // back.
    EXPECT_EQ(ask("GET LIGHT.INTERNAL-ENABLE"), "OFF");

    configure({"SET LIGHT.INTERNAL-ENABLE ON"});
    // With no scan running the setting is only kept; the next scan lights the torch.
    EXPECT_FALSE(camera.isTorchOn());
    scan();
    EXPECT_TRUE(camera.isTorchOn());
}

TEST_F(Trigger, TheSoftTriggerDecodesOnlyWhileItIsPressed)
{
    connect(CameraMode::NoAimer, kPreviewOptionPaused);
    configure({"SET DECODER.MAX-SCAN-TIMEOUT 5"});
    camera.show(qr("pressed"));
    // Opens the preview without decoding; a press of the button on the screen is what starts that.
    scan();
    ASSERT_TRUE(tapSoftTrigger());
    // Runs past the 5 s limit without frames, so the first press ends unread. The second tap
    // starts another press and the third ends it.
    wait(Seconds(5.1));
    ASSERT_TRUE(tapSoftTrigger());
    ASSERT_TRUE(tapSoftTrigger());
    clock.advance(Seconds(6));
    // 1113 comes with the start of a press and 1114 with its end, whether by timeout or by a tap.
    EXPECT_THAT(phone.sounds->played, ElementsAre(1113, 1114, 1113, 1114));
    EXPECT_THAT(takeTexts(), IsEmpty());

    ASSERT_TRUE(tapSoftTrigger());
    clock.advance(kMoment);
    EXPECT_THAT(recorder->reads.at(0).XML.value_or(""), HasSubstr("<triggers_missed>1<"));
    EXPECT_THAT(takeTexts(), ElementsAre("pressed"));
    // The read closed the preview, so nothing is left to take the tap.
    EXPECT_FALSE(tapSoftTrigger());
}

TEST_F(Trigger, EachPressOfAVolumeButtonTogglesTheReadAndLeavesTheVolume)
{
    phone.volume->level = 1;
    connect(CameraMode::NoAimer, kPreviewOptionHardwareTrigger);
    const auto press = [&](Seconds thenWait) {
        phone.volume->press(false);
        wait(thenWait);
    };
    press(Seconds(1.15));
    // The first press, right after connecting, has not started the camera even 1.15 s later.
    EXPECT_FALSE(camera.isRunning());
    press(Seconds(0.4));
    press(Seconds(0.2));
    EXPECT_TRUE(camera.isRunning());
    press(Seconds(0.2));
    EXPECT_FALSE(camera.isRunning());
    // One bad read for four presses: they opened a single read between them.
    EXPECT_THAT(takeTexts(), ElementsAre(kNoRead));
    EXPECT_EQ(phone.volume->level, 0.99f);

    post(kApplicationWillResignActiveNotification);
    EXPECT_FALSE(phone.volume->isActive());
    post(kApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(phone.volume->isActive());
}

TEST_F(Trigger, LeavingTheForegroundOrDisconnectingStopsAnyScanner)
{
    // Both interruptions are tried against a live image and an open read, so a scanner of either
    // kind must stop in either way.
    const std::function<void()> interruptions[] = {
        [&] {
            post(kApplicationWillResignActiveNotification);
            wait(kMoment);
            post(kApplicationDidBecomeActiveNotification);
        },
        [&] { reconnect(); },
    };
    connect(CameraMode::NoAimer, kPreviewOptionPaused);
    for (const auto& interrupt : interruptions) {
        for (const auto* start : {"SET LIVEIMG.MODE 2", "TRIGGER ON"}) {
            configure({start});
            EXPECT_TRUE(camera.isRunning()) << start;
            interrupt();
            EXPECT_FALSE(camera.isRunning()) << start;
            EXPECT_EQ(ask("GET LIVEIMG.MODE"), "0");
        }
    }
    EXPECT_THAT(takeTexts(), ElementsAre(kNoRead)) << "only leaving the foreground reports the open read";
}

TEST_F(Trigger, GoingBackToTheDefaultsEndsTheLiveImage)
{
    connect();
    camera.show(qr("after the reset"));
    // The reset comes while the live image runs. QR is switched on again afterwards because the
    // scan below has to read such a code.
    configure({"SET LIVEIMG.MODE 1", "CONFIG.DEFAULT", "SET SYMBOL.QR ON"});
    EXPECT_EQ(ask("GET LIVEIMG.MODE"), "0");
    scan();
    EXPECT_THAT(takeTexts(), ElementsAre("after the reset"));
}

} // namespace
} // namespace skaldo::test
