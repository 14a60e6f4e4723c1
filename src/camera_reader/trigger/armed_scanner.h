#pragma once

#include "camera_reader/camera_reader.h"
#include "camera_reader/trigger/soft_trigger.h"
#include "platform/timer.h"

#include <optional>

namespace skaldo {

/**
 * What the attached scanner does while a read is open: it decodes, at once or while the soft trigger is pressed, with
 * its light, its overlay and its time-out. Main queue only.
 */
class ArmedScanner {
public:
    /** `onTimeout` may destroy this. */
    ArmedScanner(CameraReader& reader, Task onTimeout);

    bool isDecoding() const { return decoding_; }
    /** A frame with a code leaves the scanner idle. This lets it go on, unless the soft trigger has been let go. */
    void resumeDecoding();
    /** Gives the next read of a continuous scan its full time. */
    void restartTimeout();
    void willStop() const;

private:
    void startWithSoftTrigger();
    void startDecoding(Seconds delay);
    void pauseDecoding();
    void softTriggerButtonEvent();
    void switchTorch(bool on);
    Seconds timeout() const { return Seconds(reader_.settings.integer(kSettingScanTimeout)); }

    CameraReader& reader_;
    TQCameraHandler& handler_;
    const Task onTimeout_;
    bool decoding_ = false;
    std::optional<SoftTrigger> softTrigger_;
    Timer startTimer_;
    Timer timeoutTimer_;
};

} // namespace skaldo
