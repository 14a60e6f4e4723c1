/*
 * Chooses a capture format and adjusts zoom, exposure, focus and torch. configureCapture() tries
 * the presets first, since the resolution found there selects the high-rate formats. The device
 * functions skip a focus, exposure or torch change whose feature is missing. Nothing is kept
 * between calls: session, device and format come from the caller.
 */
#include "camera/capture/camera_setup.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace skaldo {
namespace {

struct Preset {
    int width;
    int height;
    bool hiRes;
    const char* name;
};

// Tried from the top, so the first size the session accepts wins; without hi-res the search starts
// at 1280 by 720.
constexpr Preset kPresets[] = {
    {1920, 1080, true, "1920x1080"},
    {1280, 720, false, "1280X720"},
    {640, 480, false, "640X480"},
};

constexpr Seconds kSingleProcessorFrameDuration{1.0 / 15};
constexpr double kHighFrameRate = 60;
// Cameras state "60 frames a second" as anything above this.
constexpr double kNearlyHighFrameRate = 59;

constexpr double kMinUsefulZoom = 1.1;
constexpr double kDefaultZoomStep = 2;

// In nanoseconds.
constexpr int EXPOSURE_TIME_INITIAL = 16'660'999;
constexpr int EXPOSURE_TIME_MULTIPLIER = 30'000'000;
constexpr int EXPOSURE_TIME_MAX = 60'000'000;
constexpr float kDarkSceneIso = 500;
constexpr ViewPoint kExposurePoint{0.49, 0.49};
constexpr ViewPoint kFocusPoint{0.5, 0.5};

std::optional<ViewSize> choosePreset(CaptureSession& session, bool hiRes)
{
    for (const Preset& preset : kPresets) {
        if ((hiRes || !preset.hiRes) && session.setPreset(preset.width, preset.height)) {
            logMessage("Set preview port to {}", preset.name);
            return ViewSize{static_cast<double>(preset.width), static_cast<double>(preset.height)};
        }
    }
    return std::nullopt;
}

/** A format made for 60 frames a second is better than a faster one that is slowed down. */
void chooseHighFrameRate(CaptureSession& session, ViewSize resolution)
{
    // A faster match is set, but the search goes on: with 120 and then 60 frames a second, the
    // second replaces the first and ends the search. If all matches are faster, the last one
    // stays.
    for (const CameraFormat& format : session.device()->formats()) {
        if (format.maxFrameRate <= kNearlyHighFrameRate || format.width != resolution.width ||
            format.height != resolution.height)
            continue;

        const Seconds duration(1 / kHighFrameRate);
        session.setSettings({format, duration, duration});
        logMessage("formats  vide '420v' {}x{} {}-{} fps", format.width, format.height, format.minFrameRate,
                   format.maxFrameRate);
        if (format.maxFrameRate <= kHighFrameRate)
            return;
    }
}

int percentOf(double factor)
{
    return static_cast<int>(std::lround(factor * 100));
}

// The exposure grows from about 16.7 ms near darkness 0 to 30 ms at 1, where both branches meet;
// 0.5 gives about 23.3 ms. From there it is 30 ms times the darkness, so 1.5 gives 45 ms, until 60
// ms or the format's longest exposure stops it.
Seconds darkSceneExposure(float darkness, const CameraFormat& format)
{
    using Nanoseconds = std::chrono::duration<float, std::nano>;
    if (darkness < 1) {
        constexpr auto kRange = static_cast<float>(EXPOSURE_TIME_MULTIPLIER - EXPOSURE_TIME_INITIAL);
        return Nanoseconds(static_cast<float>(EXPOSURE_TIME_INITIAL) + kRange * darkness);
    }
    return std::min<Seconds>({Nanoseconds(static_cast<float>(EXPOSURE_TIME_MULTIPLIER) * darkness),
                              Nanoseconds(EXPOSURE_TIME_MAX), format.maxExposureDuration});
}

} // namespace

std::optional<ViewSize> configureCapture(CaptureSession& session, const ScannerSettings& settings, int processorCount)
{
    // A single processor takes precedence over the 60 frames setting: the session keeps its format
    // but delivers at most 15 frames a second.
    const auto resolution = choosePreset(session, settings.isHiResEnabled());
    if (processorCount < 2)
        session.setSettings({.format = session.settings().format, .minFrameDuration = kSingleProcessorFrameDuration});
    else if (settings.uses60fps() && resolution)
        chooseHighFrameRate(session, *resolution);
    return resolution;
}

std::optional<ZoomLevels> fitZoomLevels(ZoomLevels wanted, const CameraFormat& format)
{
    if (format.maxZoomFactor <= kMinUsefulZoom)
        return std::nullopt;

    // Both steps must be given to count; a single 0 leads to the defaults below. Levels are
    // percentages: 300 and 600 on a format with a maximum factor of 4 become 300 and 400.
    if (wanted.first != 0 && wanted.second != 0) {
        const int limit = percentOf(format.maxZoomFactor);
        return ZoomLevels{std::min(wanted.first, limit), std::min(wanted.second, limit)};
    }

    const double threshold = format.zoomUpscaleThreshold.value_or(format.maxZoomFactor);
    if (format.maxZoomFactor <= kDefaultZoomStep || threshold <= 1)
        return ZoomLevels{0, 0};
    // The first step is 2, or the threshold if that is lower: a threshold of 1.5 gives 150 and
    // 300, while no threshold and a maximum of 8 give 200 and 400.
    const double step = std::min(threshold, kDefaultZoomStep);
    return ZoomLevels{percentOf(step), percentOf(2 * step)};
}

void adjustExposure(CameraDevice& device, const CameraFormat& format, float brightness)
{
    const CameraFeatures features = device.features();
    if (brightness < 0) {
        if (features.customExposure)
            device.setCustomExposure(darkSceneExposure(-brightness, format), std::min(format.maxIso, kDarkSceneIso));
    } else if (features.exposurePoint && features.continuousExposure &&
               device.exposureMode() != ExposureMode::Continuous) {
        // A camera already exposing continuously does not get here, so repeated calls in a bright
        // scene leave its point alone.
        device.setExposurePoint(kExposurePoint);
        device.setContinuousExposure();
    }
}

void reFocus(CameraDevice& device)
{
    const CameraFeatures features = device.features();
    if (features.focusPoint && features.autoFocus) {
        device.setFocusPoint(kFocusPoint);
        device.setFocusMode(FocusMode::Auto);
    }
    device.enableSubjectAreaMonitoring();
}

void switchTorch(CameraDevice& device, bool on)
{
    if (device.features().torch && device.isTorchOn() != on)
        device.setTorchLevel(on ? 1 : 0);
}

void focusContinuously(CameraDevice& device)
{
    if (device.features().continuousFocus)
        device.setFocusMode(FocusMode::Continuous);
}

} // namespace skaldo
