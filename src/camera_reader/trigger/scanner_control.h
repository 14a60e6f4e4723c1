#pragma once

#include "camera_reader/camera_reader.h"
#include "camera_reader/protocol/command_intake.h"
#include "camera_reader/results/read_assembly.h"
#include "camera_reader/trigger/armed_scanner.h"

#include <skaldo/notification_center.h>

#include <deque>
#include <optional>

namespace skaldo {

/** Whether a stop reports the read that it ends. */
enum class OpenRead { Report, Drop };

/**
 * Starts and stops the scanner, for reads and for live images. The requests are carried out one after the other, in
 * order, so each finds the scanner as the one before it left it. Main queue only.
 */
class ScannerControl {
public:
    ScannerControl(CameraReader& reader, CommandIntake& intake, ResultReporter& reporter, Task onCameraFailure);
    /** Takes a scanner down without a word to the session. */
    ~ScannerControl();

    /** Opens a read, or begins the open one anew. */
    void startScanner();
    /** Runs the scanner without decoding, in place of any read. */
    void startLiveImage();
    /** Ends live mode too. */
    void stopScanner(OpenRead openRead);
    /** Stops for good: later starts are ignored. */
    void close();
    /** Runs the task when the requests so far have been carried out, and their results have gone out. */
    void whenSettled(Task task);

    bool isLive() const { return reader_.handler->liveMode().isOn(); }
    /** Whether a scanner is there, or on its way. */
    bool isActive() const { return reader_.handler->isScannerAttached() || underWay_; }

    /** Counts the codes of the camera's last frame, and scans on or stops as the read then requires. */
    void takeCodes(std::vector<TQResult> codes);
    void didRotate();

private:
    /** Each request ends with finishRequest(). */
    void submit(Task request);
    void finishRequest();
    void serveRequests();

    void attach(Task completion);
    void detach(Task completion);
    void decodeNotification(const Notification& notification);
    void beginRead();
    void endRead(OpenRead openRead);

    CameraReader& reader_;
    CommandIntake& intake_;
    ResultReporter& reporter_;
    const Task onCameraFailure_;
    ReadAssembly assembly_;

    std::deque<Task> requests_;
    /** There while a request is being carried out. */
    std::optional<CommandIntake::Hold> underWay_;
    bool serving_ = false;
    bool closed_ = false;

    /** There for as long as a triggered read is open. */
    std::optional<ArmedScanner> armed_;
    Subscription decoderResults_;
    Timer rotationTimer_;
    CallbackScope scannerCallbacks_;
    CallbackScope callbacks_;
};

} // namespace skaldo
