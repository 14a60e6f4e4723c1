#pragma once

#include <skaldo/reader_types.h>

namespace skaldo {

/** What the preview options come to in a camera mode. */
struct PreviewSwitches {
    /** Logs options that contradict each other. */
    static PreviewSwitches decode(CameraMode mode, PreviewOptions options);

    bool showPreview = false;
    bool showZoom = false;
    bool showFlash = false;
    bool showClose = false;
    bool useHWTrigger = false;
    bool useSWTrigger = false;
    bool usePessimisticCaching = false;
    bool useHighRes = false;
    bool useHighFramerate = false;
    bool useCentricScanning = false;
};

} // namespace skaldo
