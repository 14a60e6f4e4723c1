#pragma once

#include "camera/camera_handler.h"
#include "platform/ui/geometry.h"
#include "support/camera/fake_phone.h"
#include "support/engine/render.h"
#include "support/engine/scan.h"
#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"

#include <skaldo/notification_center.h>

#include <gmock/gmock.h>

#include <mutex>
#include <ostream>

namespace skaldo {

inline void PrintTo(const ViewRect& rect, std::ostream* out)
{
    *out << '(' << rect.x << ", " << rect.y << ") " << rect.width << " x " << rect.height;
}

} // namespace skaldo

namespace skaldo::test {

using namespace std::chrono_literals;

inline constexpr InterfaceOrientation kOrientations[] = {
    InterfaceOrientation::Portrait, InterfaceOrientation::PortraitUpsideDown, InterfaceOrientation::LandscapeRight,
    InterfaceOrientation::LandscapeLeft};

MATCHER_P2(IsNearRect, expected, tolerance, "")
{
    return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance &&
           std::abs(arg.right() - expected.right()) <= tolerance &&
           std::abs(arg.bottom() - expected.bottom()) <= tolerance;
}

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool isDark() const { return red < 100 && green < 100 && blue < 100; }
    bool isGreen() const { return green > 200 && red < 60 && blue < 60; }
    bool isRed() const { return red > 200 && green < 150 && blue < 150; }
};

inline Rgb pixelAt(const Image& image, int x, int y)
{
    const auto pixel = image.row(y).subspan(static_cast<std::size_t>(x) * 4);
    return {pixel[2], pixel[1], pixel[0]};
}

/** The bounding box of the pixels of a Bgra32 image that pass the test. */
inline ViewRect boundsWhere(const Image& image, bool (Rgb::*test)() const)
{
    ViewPoint low{1e9, 1e9};
    ViewPoint high{-1, -1};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((pixelAt(image, x, y).*test)()) {
                low = {std::min<double>(low.x, x), std::min<double>(low.y, y)};
                high = {std::max<double>(high.x, x + 1), std::max<double>(high.y, y + 1)};
            }
        }
    }
    return high.x < 0 ? ViewRect{} : rectBetween(low, high);
}

/** A handler on a fake phone whose cameras send frames only when told to. */
class CameraTest : public testing::Test {
protected:
    CameraTest()
    {
        resetEngine();
        TQB_setActiveCodes(kCodeMaskQR);
        TQScannerViewController::initDecoder();
        phone.camera->sendsFramesByItself = false;
        phone.frontCamera->sendsFramesByItself = false;
        handler = TQCameraHandler::create();
        handler->params().param_tqShowPreview = true;
        handler->params().decoderROI = {0, 0, 100, 100};
    }

    static GrayImage symbol(std::string_view text)
    {
        return render(BARCODE_QRCODE, text, {.moduleSize = 6, .margin = 0});
    }

    /** Starts, and waits until the buttons take taps. */
    void start(std::shared_ptr<View> view = nullptr)
    {
        handler->startScannerIn(std::move(view), nullptr);
        clock.advance(200ms);
    }

    void stop()
    {
        handler->stopScan(nullptr);
        clock.advance(100ms);
    }

    void sendFrame()
    {
        phone.camera->sendFrame();
        phone.frontCamera->sendFrame();
        runUntilIdle();
    }

    /** What the next frame gives a scanning scanner. */
    std::vector<TQResult> scanOneFrame()
    {
        handler->changeState(ScannerState::Scanning);
        sendFrame();
        const auto reads = takeReads();
        return reads.empty() ? std::vector<TQResult>{} : reads.front();
    }

    /** One entry for each notification since the last call. */
    std::vector<std::vector<TQResult>> takeReads()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(reads_, {});
    }

    ManualClock clock;
    FakePhone phone;
    std::shared_ptr<TQCameraHandler> handler;

private:
    std::mutex mutex_;
    std::vector<std::vector<TQResult>> reads_;
    Subscription results_ = NotificationCenter::shared().observe(kDecoderResultNotification, [this](const auto& note) {
        const std::lock_guard lock(mutex_);
        if (const auto* results = std::any_cast<std::vector<TQResult>>(&note.object))
            reads_.push_back(*results);
    });
};

} // namespace skaldo::test
