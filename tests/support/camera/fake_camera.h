#pragma once

#include "engine/image/gray_image.h"
#include "platform/image/transform.h"
#include "platform/timer.h"

#include <skaldo/camera.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace skaldo::test {

using SharedPicture = std::shared_ptr<const Yuv420Picture>;

Image toImage(const GrayView& picture);
SharedPicture toPicture(const Image& image, int minStride = 0);

/** A phone's camera with every feature, on the library's clock. It does what the test says and records what it is told.
 */
class FakeCamera : public CameraDevice {
public:
    struct TorchSwitch {
        Seconds time; /**< uptime() */
        float level;
    };

    explicit FakeCamera(CameraPosition position = CameraPosition::Back);

    /** The symbol on white paper, in the middle of the frame or with its top left corner at the given pixel. */
    void show(const GrayView& symbol, std::optional<PointI> position = std::nullopt);
    /** White paper, as at first. */
    void showNothing();
    /** Asks the function for every frame. The picture may have any size; null leaves the frame out. */
    void setScene(std::function<SharedPicture()> scene) { scene_ = std::move(scene); }
    /** Sends one frame now, if the camera runs. */
    void sendFrame();
    void sendFrame(const VideoFrame& frame);

    bool isRunning() const { return sink_ != nullptr; }

    // What the camera is like. The formats are 1280 x 720 at 30, 60 and 240 frames a second, 1920 x 1080 and 640 x 480.
    std::vector<CameraFormat> availableFormats;
    CameraFeatures availableFeatures{true, true, true, true, true, true, true};
    bool canOpen = true;
    /** Off, frames come only from sendFrame(). On, they come at the rate asked for, or 30 times a second. */
    bool sendsFramesByItself = true;
    /** Bytes after each row of what show() shows. */
    int rowPadding = 0;
    float brightness = 0;
    /** Asked for every frame: what it gives hides the scene, unless that is null. */
    std::function<SharedPicture()> cover;

    // What it has been told.
    CaptureSettings settings;
    int startCount = 0;
    std::vector<TorchSwitch> torchSwitches;
    std::function<void(float level)> onTorch;
    std::optional<ViewPoint> focusPoint;
    std::vector<FocusMode> focusModes;
    std::optional<ViewPoint> exposurePoint;
    ExposureMode exposure = ExposureMode::Continuous;
    Seconds exposureDuration{};
    float iso = 0;
    double zoomFactor = 1;

    CameraPosition position() const override { return position_; }
    CameraFeatures features() const override { return availableFeatures; }
    std::vector<CameraFormat> formats() const override { return availableFormats; }
    bool open() override { return canOpen; }
    void start(const CaptureSettings& newSettings, FrameSink sink) override;
    void stop() override;
    bool isTorchOn() const override { return !torchSwitches.empty() && torchSwitches.back().level > 0; }
    bool setTorchLevel(float level) override;
    void setFocusPoint(ViewPoint point) override { focusPoint = point; }
    void setFocusMode(FocusMode mode) override { focusModes.push_back(mode); }
    ExposureMode exposureMode() const override { return exposure; }
    void setExposurePoint(ViewPoint point) override { exposurePoint = point; }
    void setContinuousExposure() override { exposure = ExposureMode::Continuous; }
    void setCustomExposure(Seconds duration, float newIso) override;
    void setZoomFactor(double factor) override { zoomFactor = factor; }

private:
    CameraPosition position_;
    std::function<SharedPicture()> scene_;
    FrameSink sink_;
    Timer timer_;
};

} // namespace skaldo::test
