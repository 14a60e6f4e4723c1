#pragma once

#include "platform/timer.h"

#include <functional>
#include <vector>

namespace skaldo {

/** Whether every frame becomes the last frame, for live images; and who waits for the first of them. Main thread. */
class LiveMode {
public:
    bool isOn() const { return on_; }
    void setOn(bool on);

    /**
     * Runs the completion once the last frame is a live one: at once if it is, or if the mode is off. A camera that
     * stays silent is waited for only a second.
     */
    void whenFrameIsReady(std::function<void()> completion);

    /** For the scanner, after it has kept a frame. */
    void frameWasKept();

private:
    void endWaiting();

    bool on_ = false;
    bool hasFrame_ = false;
    std::vector<std::function<void()>> waiting_;
    Timer patience_;
};

} // namespace skaldo
