#pragma once

#include "camera/aimer/link_observer.h"
#include "camera/aimer/torch_transmitter.h"
#include "platform/camera/capture_session.h"
#include "platform/camera/preview_layer.h"

#include <skaldo/view.h>

#include <functional>
#include <memory>

namespace skaldo::kr7 {

/** The steady clock, in seconds. */
inline double machGetClockS()
{
    return uptime().count();
}

/**
 * One session of the optical link: the torch that speaks to the accessory and the camera that watches its light.
 * Commands are sent on it with ExecuteCommand(). Main thread only.
 */
class KR7Communication {
public:
    /** Takes the aimer's light in a frame, in percent. */
    using LightListener = std::function<void(float intensity)>;

    /** A session that captures with the default camera from now on. Null, after an alert, if that cannot be opened. */
    static std::shared_ptr<KR7Communication> open(LinkObserver observer = {}, std::shared_ptr<View> cameraImage = {});

    /** Captures only from startCapture() on. `cameraImage`, if given, then shows the light that is measured. */
    explicit KR7Communication(std::shared_ptr<CameraDevice> device, LinkObserver observer = {},
                              std::shared_ptr<View> cameraImage = {});
    ~KR7Communication();

    const std::shared_ptr<CameraDevice>& camera() const { return camera_; }
    const LinkObserver& observer() const { return observer_; }

    /** False, after an alert, if the camera cannot be opened. */
    bool startCapture();
    void stopCapture();
    bool isCapturing() const { return capture_ && capture_->isRunning(); }
    /** How many frames an answer may take at this camera's rate. */
    int maxTotalFrames() const { return maxTotalFrames_; }
    void setLightListener(LightListener listener) { listener_ = std::move(listener); }
    /** So short that a frame shows one state of the aimer's light; else automatic. */
    void setShortExposure(bool on);

    void SetBitTime(Seconds time) { bitTime_ = time; }
    /** The completion runs after the gap that follows the last bit. */
    void transmit(const KR7CommandFrame& frame, Task completion);
    const TorchTransmitter& transmitter() const { return transmitter_; }

    /**
     * Reduces each byte to a symbol, in place, and sends those as bars and spaces. False if there are more than 166, or
     * the torch is in use.
     */
    bool sendByteStream(std::span<std::uint8_t> bytes);
    /** Tells the observer whether a frame with the torch off shows the aimer's light. */
    void CaptureValidationBit();

    /** The camera's own picture, over the measured light. */
    void PreviewOn() { showPreview(true); }
    void PreviewOff() { showPreview(false); }

private:
    bool initCapture();
    void chooseFormat();
    void captureOutput(const VideoFrame& frame);
    void showPreview(bool shown);

    const std::shared_ptr<CameraDevice> camera_;
    const LinkObserver observer_;
    const std::shared_ptr<View> cameraImage_;

    TorchTransmitter transmitter_;
    Seconds bitTime_{0.012};

    std::unique_ptr<CaptureSession> capture_;
    std::shared_ptr<PreviewLayer> prevLayer_;
    int maxTotalFrames_ = 1200;
    LightListener listener_;
    bool awaitsValidationFrame_ = false;
    Timer validationTimer_;
};

} // namespace skaldo::kr7
