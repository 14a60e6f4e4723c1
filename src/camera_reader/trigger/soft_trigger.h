#pragma once

#include "camera_reader/callback_scope.h"

#include <skaldo/clock.h>
#include <skaldo/view.h>

#include <functional>
#include <memory>

namespace skaldo {

/** The round button over the preview, with the ring that shows the time passing, for as long as it lives. */
class SoftTrigger {
public:
    SoftTrigger(View& scannerView, std::function<void()> onTap);
    ~SoftTrigger();

    /** Red while selected, else white. */
    void setSelected(bool selected) { button_->setSelected(selected); }

    /** Draws the ring anew over this time. `onClosed` runs unless the ring is removed first. */
    void startRing(Seconds duration, std::function<void()> onClosed = {});
    void removeRing();

private:
    const std::shared_ptr<View> holder_;
    const std::shared_ptr<Button> button_;
    std::shared_ptr<Layer> ring_;
    CallbackScope callbacks_;
    CallbackScope ringCallbacks_;
};

} // namespace skaldo
