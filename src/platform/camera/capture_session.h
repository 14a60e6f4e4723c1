#pragma once

#include <skaldo/camera.h>

#include <memory>

namespace skaldo {

/** The provider's first camera; null if it has none. */
std::shared_ptr<CameraDevice> defaultCamera();
std::shared_ptr<CameraDevice> cameraAt(CameraPosition position);

/** What becomes of a frame when the next arrives before the main queue has taken it. */
enum class LateFrames { Discard, Keep };

/**
 * One use of a camera, on the main thread. Several sessions may run on one camera: all of them get its frames, and it
 * runs with the settings of the one that started last.
 */
class CaptureSession {
public:
    /**
     * Null if there is no camera, access is denied or the camera cannot be opened. `onFrame` runs on the main queue
     * while the session runs, and may keep the frame, or stop or destroy the session.
     */
    static std::unique_ptr<CaptureSession> open(std::shared_ptr<CameraDevice> device, LateFrames lateFrames,
                                                FrameSink onFrame);

    CaptureSession(std::shared_ptr<CameraDevice> device, CameraFormat format, LateFrames lateFrames, FrameSink onFrame);
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;
    ~CaptureSession() { stop(); }

    const std::shared_ptr<CameraDevice>& device() const { return device_; }

    /** Changes count from the next start(). */
    const CaptureSettings& settings() const { return settings_; }
    void setSettings(const CaptureSettings& settings) { settings_ = settings; }
    /** Chooses the camera's first format of this size. False if it has none. */
    bool setPreset(int width, int height);

    void start();
    void stop();
    bool isRunning() const { return inbox_ != nullptr; }

private:
    class Inbox;

    void streamToRunningSessions() const;

    std::shared_ptr<CameraDevice> device_;
    CaptureSettings settings_;
    LateFrames lateFrames_;
    FrameSink onFrame_;
    std::shared_ptr<Inbox> inbox_;
};

} // namespace skaldo
