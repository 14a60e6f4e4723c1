#pragma once

#include "platform/timer.h"

#include <skaldo/view.h>

#include <memory>

namespace skaldo {

/** Shows how much of a scan's time is left. Main thread only. */
class TimeoutBar {
public:
    /** Null where the layout has no bar. */
    const std::shared_ptr<ProgressView>& view() const { return view_; }
    /** Stops the bar that ran in the old view. */
    void setView(std::shared_ptr<ProgressView> view);

    /** Shows the bar full, lets it empty over this time, and then hides it. */
    void restart(Seconds duration);

private:
    void tick();
    void stop();

    std::shared_ptr<ProgressView> view_;
    Seconds duration_{};
    Seconds elapsed_{};
    Timer timer_;
};

} // namespace skaldo
