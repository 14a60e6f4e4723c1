/*
 * Queues completions until a frame is kept, the mode is switched or found off, or the timer runs
 * out, all of which end in endWaiting().
 */
#include "camera/capture/live_mode.h"

#include <utility>

namespace skaldo {
namespace {

constexpr Seconds kFirstFramePatience{1};

} // namespace

void LiveMode::setOn(bool on)
{
    on_ = on;
    hasFrame_ = false;
    if (!on)
        endWaiting();
}

void LiveMode::whenFrameIsReady(std::function<void()> completion)
{
    waiting_.push_back(std::move(completion));
    if (!on_ || hasFrame_)
        endWaiting();
    else if (!patience_.isActive())
        patience_.start(kFirstFramePatience, [this] { endWaiting(); });
}

void LiveMode::frameWasKept()
{
    hasFrame_ = true;
    endWaiting();
}

void LiveMode::endWaiting()
{
    patience_.cancel();
    // The list is emptied first, so a completion that calls whenFrameIsReady() again joins a new
    // list, not the one being walked.
    for (const auto& completion : std::exchange(waiting_, {}))
        completion();
}

} // namespace skaldo
