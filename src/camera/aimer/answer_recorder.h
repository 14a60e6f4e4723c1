#pragma once

#include <span>
#include <vector>

namespace skaldo::kr7 {

/** Collects the aimer's light, frame by frame, until an answer is over or has failed to begin. */
class AnswerRecorder {
public:
    /** An acknowledgment is taken to be over after a shorter dark than other answers. */
    AnswerRecorder(bool isAcknowledgment, int maxTotalFrames);

    void add(float intensity);
    bool isOver() const;

    std::span<const float> intensityStream() const { return intensities_; }
    void logSummary() const;

private:
    int maxDarkFrames_;
    int maxTotalFrames_;
    std::vector<float> intensities_;
    bool waitFirstPeak_ = true;
    /** Dark frames in a row. */
    int timeoutFrames_ = 0;
    float minimum_ = 0;
    float maximum_ = 0;
};

} // namespace skaldo::kr7
