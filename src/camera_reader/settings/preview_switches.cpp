/*
 * Combines the camera mode with the option bits into a set of switches, where the mode can
 * override an option or supply a default for it. Conflicts between switches are settled last, once
 * both sides are known.
 */
#include "camera_reader/settings/preview_switches.h"

#include "camera_reader/settings/reader_settings.h"
#include "platform/log.h"

namespace skaldo {

PreviewSwitches PreviewSwitches::decode(CameraMode mode, PreviewOptions options)
{
    // A negative number has high bits set that could pass for options, so anything not above zero
    // counts as none.
    const auto has = [options](PreviewOptions option) { return options > 0 && (options & option) != 0; };
    const bool hasAimer = mode == CameraMode::PassiveAimer || mode == CameraMode::ActiveAimer;

    PreviewSwitches switches{
        .showPreview = !hasAimer || has(kPreviewOptionAlwaysShow),
        .showZoom = !has(kPreviewOptionNoZoomButton),
        .showFlash = !has(kPreviewOptionNoTorchButton) && mode != CameraMode::PassiveAimer,
        .showClose = has(kPreviewOptionShowCloseButton),
        .useHWTrigger = has(kPreviewOptionHardwareTrigger),
        .useSWTrigger = has(kPreviewOptionPaused),
        .usePessimisticCaching = has(kPreviewOptionPessimisticCaching),
        .useHighRes = has(kPreviewOptionHighResolution),
        .useHighFramerate = has(kPreviewOptionHighFrameRate) || mode == CameraMode::ActiveAimer,
        .useCentricScanning = hasAimer,
    };
    // This arises only in the aimer modes without the always-show option, as all other modes show
    // the preview.
    if (switches.useSWTrigger && !switches.showPreview) {
        switches.useSWTrigger = false;
        logMessage("{}: Conflicting settings: kQSKPreviewOptionPaused and No-Preview camera mode. "
                   "kQSKPreviewOptionPaused will be ignored. Use kQSKPreviewOptionAlwaysShow if you want to override "
                   "the No-Preview settings and have kQSKPreviewOptionPaused enabled",
                   kCameraReaderName);
    }
    return switches;
}

} // namespace skaldo
