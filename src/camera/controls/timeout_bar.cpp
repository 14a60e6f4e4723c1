/*
 * Empties a progress view in steps of a quarter second from restart() on, then hides it.
 */
#include "camera/controls/timeout_bar.h"

#include <utility>

namespace skaldo {
namespace {

constexpr Seconds kTick{0.25};

} // namespace

void TimeoutBar::setView(std::shared_ptr<ProgressView> view)
{
    if (timer_.isActive())
        stop();
    view_ = std::move(view);
}

void TimeoutBar::restart(Seconds duration)
{
    if (!view_)
        return;
    duration_ = duration;
    elapsed_ = {};
    view_->setHidden(false);
    view_->setProgress(1);
    timer_.startRepeating(kTick, [this] { tick(); });
}

void TimeoutBar::tick()
{
    // The check comes before the step, so an empty bar stays for one tick: with 1 second, the
    // fourth tick shows 0 and the fifth hides it.
    if (elapsed_ >= duration_) {
        stop();
        return;
    }
    elapsed_ += kTick;
    view_->setProgress(1 - elapsed_ / duration_);
}

void TimeoutBar::stop()
{
    timer_.cancel();
    view_->setHidden(true);
}

} // namespace skaldo
