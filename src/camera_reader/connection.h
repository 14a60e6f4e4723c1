/*
 * Joins the parts that serve one connection and owns them, while the reader is only referred to
 * and must outlive it. The parts are declared in the order in which they need each other: frames
 * before reporter, then intake and reporter before scanner. Moving one changes the order of
 * construction.
 */
#pragma once

#include "camera_reader/camera_reader.h"
#include "camera_reader/protocol/command_intake.h"
#include "camera_reader/protocol/frame_writer.h"
#include "camera_reader/results/live_images.h"
#include "camera_reader/results/result_reporter.h"
#include "camera_reader/results/still_images.h"
#include "camera_reader/trigger/scanner_control.h"
#include "camera_reader/trigger/volume_trigger.h"

#include <optional>
#include <vector>

namespace skaldo {

/** All that a camera reader does while it is connected. Destroying it ends whatever is under way. Main queue only. */
class Connection {
public:
    Connection(CameraReader& cameraReader, ConnectorReporter session, TextEncoding encoding, Task onCameraFailure,
               Task onAimerLost);

    CameraReader& reader;
    const FrameWriter frames;
    CommandIntake intake;
    ResultReporter reporter;
    ScannerControl scanner;
    StillImageDecoder stillImages;
    LiveImages liveImages;

    /** The id of the command that last set DATA.RESULT-TYPE. */
    int resultTypeID = kAbsent;

private:
    void dispatch(CameraSKCCParsed command, CommandIntake::Hold hold);
    void observe(const char* notification, void (Connection::*handler)());

    // Does nothing if the trigger already exists or useHWTrigger is off, so repeated calls do no
    // harm.
    void enableHWTrigger();
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    // Observed only with the aimer in use and pessimistic caching on.
    void applicationDidEnterBackground() { reader.aimer.clearAimerCache(); }
    void applicationWillEnterForeground();
    void didRotate();
    void scannerCloseButtonAction() { scanner.stopScanner(OpenRead::Report); }

    const Task onAimerLost_;
    InterfaceOrientation orientation_ = Application::shared().interfaceOrientation();
    std::optional<VolumeTrigger> volumeTrigger_;
    CommandIntake::Hold whileInactive_;
    CommandIntake::Hold whileAimerUnread_;
    Timer aimerReadTimer_;
    std::vector<Subscription> observers_;
    // The last member is destroyed first, while the parts that its guarded callbacks use still
    // exist.
    CallbackScope callbacks_;
};

} // namespace skaldo
