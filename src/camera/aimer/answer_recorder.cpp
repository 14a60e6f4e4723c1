/*
 * Decides from the light alone when an answer has ended. Each frame updates the range seen so far
 * and either clears or raises a count of dark frames, which isOver() compares with a limit that is
 * long before the first peak and short after it.
 */
#include "camera/aimer/answer_recorder.h"

#include "platform/log.h"

#include <algorithm>

namespace skaldo::kr7 {
namespace {

// In frames, of which the camera is asked for 240 a second.
constexpr int kMaxWaitForAnswer = 240;
constexpr int kDarkAfterAcknowledgment = 10;
constexpr int kDarkAfterAnswer = 30;

constexpr float kMinFirstDifference = 2; // percent of light
constexpr float kDarkShareOfRange = 0.25f;

} // namespace

AnswerRecorder::AnswerRecorder(bool isAcknowledgment, int maxTotalFrames)
    : maxDarkFrames_(isAcknowledgment ? kDarkAfterAcknowledgment : kDarkAfterAnswer), maxTotalFrames_(maxTotalFrames)
{
}

void AnswerRecorder::add(float intensity)
{
    minimum_ = intensities_.empty() ? intensity : std::min(minimum_, intensity);
    maximum_ = std::max(maximum_, intensity);
    intensities_.push_back(intensity);

    // Before the first peak there is no useful range, so a fixed rise over the darkest frame
    // counts as light. Later, with 4 and 24 as the extremes, 9 and above is lit.
    const bool isLit = waitFirstPeak_ ? intensity > minimum_ + kMinFirstDifference
                                      : intensity >= minimum_ + kDarkShareOfRange * (maximum_ - minimum_);
    waitFirstPeak_ = waitFirstPeak_ && !isLit;
    timeoutFrames_ = isLit ? 0 : timeoutFrames_ + 1;
}

bool AnswerRecorder::isOver() const
{
    // The limit on all frames also ends a recording whose light never goes dark.
    return timeoutFrames_ > (waitFirstPeak_ ? kMaxWaitForAnswer : maxDarkFrames_) ||
           std::ssize(intensities_) > maxTotalFrames_;
}

void AnswerRecorder::logSummary() const
{
    logMessage("Frames timeout: {}  max/min: {:f} / {:f}", timeoutFrames_, maximum_, minimum_);
}

} // namespace skaldo::kr7
