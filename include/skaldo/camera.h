/**
 * The cameras that a host gives the library. <skaldo/image_camera.h> has one that plays pictures.
 *
 * The library calls a camera and its provider on the main thread, and expects no call to wait for the hardware. Frames
 * may come from any thread. The library shares ownership of what it is given. A control that a camera lacks, or cannot
 * change at the moment, does nothing.
 */
#pragma once

#include <skaldo/clock.h>
#include <skaldo/export.h>
#include <skaldo/view_geometry.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace skaldo {

/**
 * A two-plane 4:2:0 picture (NV12), as the sensor delivers it. Each plane holds whole rows of its stride, in bytes; the
 * chroma plane has a Cb, Cr pair for every 2 x 2 pixels, rounded up. A frame whose planes are too small is ignored.
 */
struct VideoFrame {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> luma;
    int lumaStride = 0;
    std::span<const std::uint8_t> chroma;
    int chromaStride = 0;
    /** When it was taken: steadyNow().time_since_epoch(). */
    Seconds timestamp{};
    /** The scene's EXIF brightness value. Below 0, the scanner lengthens the exposure. */
    float brightness = 0;
    /** What keeps the planes alive and unchanged. Without it, the library copies them before the sink returns. */
    std::shared_ptr<const void> storage;
};

using FrameSink = std::function<void(const VideoFrame&)>;

struct CameraFormat {
    int width = 0;
    int height = 0;
    double minFrameRate = 1;
    double maxFrameRate = 30;
    double maxZoomFactor = 1;
    /** The zoom factor above which pixels are enlarged, if the camera knows it. */
    std::optional<double> zoomUpscaleThreshold;
    Seconds maxExposureDuration{};
    float minIso = 0;
    float maxIso = 0;

    bool operator==(const CameraFormat&) const = default;
};

struct CaptureSettings {
    /** One of the camera's formats. */
    CameraFormat format;
    /** Bounds on the time from frame to frame. Where there is none, the camera chooses. */
    std::optional<Seconds> minFrameDuration;
    std::optional<Seconds> maxFrameDuration;
};

enum class CameraPosition { Back = 1, Front = 2 };
enum class FocusMode { Locked = 0, Auto = 1, Continuous = 2 };
enum class ExposureMode { Locked = 0, Auto = 1, Continuous = 2, Custom = 3 };

struct CameraFeatures {
    bool torch = false;
    bool focusPoint = false;
    bool autoFocus = false;
    bool continuousFocus = false;
    bool exposurePoint = false;
    bool continuousExposure = false;
    bool customExposure = false;
};

/** A camera has to implement formats(), start() and stop(); the rest is for what its features() promise. */
class SKALDO_EXPORT CameraDevice {
public:
    virtual ~CameraDevice() = default;

    virtual CameraPosition position() const { return CameraPosition::Back; }
    virtual CameraFeatures features() const { return {}; }
    /** The first is used when the library finds none that it prefers. */
    virtual std::vector<CameraFormat> formats() const = 0;

    /** Asked before every use, also while the camera runs. False if it cannot be used. */
    virtual bool open() { return true; }
    /** Hands frames to the sink until stop(). The two calls alternate. A frame that comes too late does no harm. */
    virtual void start(const CaptureSettings& settings, FrameSink sink) = 0;
    virtual void stop() = 0;

    virtual bool isTorchOn() const { return false; }
    /** From 0, which is off, to 1. False if the torch did not follow. */
    virtual bool setTorchLevel(float /*level*/) { return false; }

    /** Points of interest are in fractions of the frame. */
    virtual void setFocusPoint(ViewPoint /*point*/) {}
    virtual void setFocusMode(FocusMode /*mode*/) {}
    virtual void enableSubjectAreaMonitoring() {}

    virtual ExposureMode exposureMode() const { return ExposureMode::Continuous; }
    virtual void setExposurePoint(ViewPoint /*point*/) {}
    virtual void setContinuousExposure() {}
    virtual void setCustomExposure(Seconds /*duration*/, float /*iso*/) {}

    /** From 1 to the format's maxZoomFactor. */
    virtual void setZoomFactor(double /*factor*/) {}
};

enum class CameraAuthorization { NotDetermined, Restricted, Denied, Authorized };

class SKALDO_EXPORT CameraProvider {
public:
    virtual ~CameraProvider() = default;

    /** The first is the default camera. */
    virtual std::vector<std::shared_ptr<CameraDevice>> devices() = 0;
    virtual CameraAuthorization authorization() { return CameraAuthorization::Authorized; }
    /** Asks the user, and calls `answer` once, on any thread. */
    virtual void requestAccess(const std::function<void(bool granted)>& answer)
    {
        answer(authorization() == CameraAuthorization::Authorized);
    }
};

/** Any thread may call this. Null brings the default back, which has no camera. */
SKALDO_EXPORT void setCameraProvider(std::shared_ptr<CameraProvider> provider);

/** Sets a provider of this one camera, which needs no permission. */
SKALDO_EXPORT void setCamera(std::shared_ptr<CameraDevice> camera);

} // namespace skaldo
