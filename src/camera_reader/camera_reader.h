#pragma once

#include "camera/camera_handler.h"
#include "camera_reader/aimer/aimer_accessory.h"
#include "camera_reader/protocol/framing.h"
#include "camera_reader/results/beep.h"
#include "camera_reader/results/code_types.h"
#include "camera_reader/settings/preview_switches.h"
#include "camera_reader/settings/reader_settings.h"
#include "camera_reader/settings/symbology_settings.h"
#include "engine/geometry/rect.h"

#include <memory>

namespace skaldo {

/** In percent of the preview. */
struct CenteringWindow {
    int centerX = 50;
    int centerY = 50;
    int sizeX = 10;
    int sizeY = 10;
};

/** The camera and the settings of a camera reader: what lasts from one connection to the next. Main queue only. */
class CameraReader {
public:
    CameraReader(CameraMode cameraMode, PreviewOptions options);
    CameraReader(const CameraReader&) = delete;
    CameraReader& operator=(const CameraReader&) = delete;

    /** Readies the engine and the camera for a connection: with the defaults the first time, then as they were left. */
    void initCamera();
    /** Goes back to the defaults, also in the shared cache. The protocol's settings stay unless `resetProtocol`. */
    void resetSettings(bool resetProtocol);

    bool usesAimer() const { return mode == CameraMode::ActiveAimer; }
    /** Whether a scanner is attached and not on its way out. */
    bool isScannerRunning() const { return handler->isScannerAttached() && !handler->isStopping(); }
    bool isInternalLightEnabled() const;

    // These hand a setting on to the camera.
    void applyTriggerType();
    void applyTargetDecoding();
    /** In percent of the preview. */
    void setRegion(const RectI& region);

    /** Also lowers the groups' limits that are above it. */
    void changeMulticodeNumCodes(int count);

    const CameraMode mode;
    const std::shared_ptr<TQCameraHandler> handler = TQCameraHandler::create();
    /** Null for the whole screen. */
    std::shared_ptr<View> previewView;

    PreviewSwitches switches;
    ReaderSettings settings;
    SymbologySettings symbologies{settings};
    CenteringWindow centeringWindow;
    /** How many codes of each group a read takes. */
    GroupCounts groupLimits;
    ByteBuffer formatScript;
    Beeper beeper;
    AimerAccessory aimer{handler, settings};

    /** The id of the last result. */
    int responseId = 0;
    /** Presses of the soft trigger that ran out of time since the scanner started. */
    int triggersMissed = 0;

private:
    void saveDefaultSettings(bool resetProtocol, Sharing sharing);
    void loadSettings();
    void configureHandler();

    const PreviewOptions options_;
    bool hasSettings_ = false;
};

} // namespace skaldo
