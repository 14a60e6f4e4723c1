#pragma once

#include "camera/scanner_settings.h"
#include "platform/camera/capture_session.h"

#include <optional>

// What a scanner asks of its camera.
namespace skaldo {

/** Chooses the format and the frame rate. Gives the resolution, or nothing if the camera has none of the usual ones. */
std::optional<ViewSize> configureCapture(CaptureSession& session, const ScannerSettings& settings, int processorCount);

/** The steps as far as the format can zoom; nothing if it hardly can. Both are 0 if it was left to choose and cannot.
 */
std::optional<ZoomLevels> fitZoomLevels(ZoomLevels wanted, const CameraFormat& format);

/** Leaves a bright scene to the camera, and exposes a dark one the longer the darker it is. */
void adjustExposure(CameraDevice& device, const CameraFormat& format, float brightness);

/** Focuses once on the middle of the frame. */
void reFocus(CameraDevice& device);

/** Does nothing to a torch that already is as asked, or to a camera without one. */
void switchTorch(CameraDevice& device, bool on);

void focusContinuously(CameraDevice& device);

} // namespace skaldo
