/*
 * Decides for each frame whether to drop it, because an exchange is running or because the light
 * seems lit: by the caller's test on older firmware, by timing from the last command on newer.
 */
#include "camera/capture/aimer_frame_selector.h"

#include <cmath>
#include <utility>

namespace skaldo {
namespace {

constexpr int kFirstPredictableFirmware = 5;

// The light's period is (modulation + 1) slots, and frames of the first three may show it.
constexpr Seconds kSlot{0.0148185};
constexpr double kLitSlots = 3;
constexpr Seconds kBlinkingDelay{0.035936};

constexpr int kMaxSkippedWhenBlinking = 15;
constexpr int kMaxSkippedWhenSteady = 2;

} // namespace

AimerFrameSelector::AimerFrameSelector(int firmwareVersion, int modulation, LightTest showsAimerLight)
    : firmwareVersion_(firmwareVersion), modulation_(modulation), showsAimerLight_(std::move(showsAimerLight))
{
}

bool AimerFrameSelector::admits(const VideoFrame& frame, bool communicationInProgress)
{
    const int limit = modulation_ != 0 ? kMaxSkippedWhenBlinking : kMaxSkippedWhenSteady;
    const bool skip = communicationInProgress || (skippedInARow_ < limit && isLit(frame));
    // Frames dropped during an exchange count too, so after a long one the first frame passes
    // without a test.
    skippedInARow_ = skip ? skippedInARow_ + 1 : 0;
    return !skip;
}

bool AimerFrameSelector::isLit(const VideoFrame& frame) const
{
    if (firmwareVersion_ < kFirstPredictableFirmware)
        return showsAimerLight_ && showsAimerLight_(frame);
    const double slots = (frame.timestamp - commandEndTime_ - kBlinkingDelay) / kSlot;
    // With modulation 0 the remainder stays below 1, so every frame counts as lit and admits()
    // lets each third one through.
    return std::fmod(slots, modulation_ + 1.0) < kLitSlots;
}

} // namespace skaldo
