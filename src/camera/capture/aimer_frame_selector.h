#pragma once

#include <skaldo/camera.h>

#include <functional>

namespace skaldo {

/** Picks the frames in which the KR-7's blinking aimer light is off, so that neither decoder nor user sees it. */
class AimerFrameSelector {
public:
    using LightTest = std::function<bool(const VideoFrame&)>;

    /** Firmware before 5 blinks unpredictably, so its light is looked for with `showsAimerLight`. */
    AimerFrameSelector(int firmwareVersion, int modulation, LightTest showsAimerLight);

    /** The uptime() at which the last command to the accessory ended. The blinking starts from there. */
    void setCommandEndTime(Seconds time) { commandEndTime_ = time; }

    /** Call it once for every frame. Only an exchange with the accessory can keep all frames out for long. */
    bool admits(const VideoFrame& frame, bool communicationInProgress);

private:
    bool isLit(const VideoFrame& frame) const;

    int firmwareVersion_;
    int modulation_;
    LightTest showsAimerLight_;
    Seconds commandEndTime_{};
    int skippedInARow_ = 0;
};

} // namespace skaldo
