#pragma once

#include <span>

namespace skaldo {

/** The threshold value that cuts a line at its edges, whatever their grey level. */
constexpr int kEdgeMode = 0;

/** How hard the location search tries. */
struct TraceEffort {
    int triesPerStep;
    int steps;
    int rounds;
};

/** What is tried at one effort level. */
struct ONEDParamSet {
    /** Degrees clockwise from the horizontal. */
    std::span<const float> angles;
    std::span<const int> thresholds;
    /** See LineSamples::smooth. */
    std::span<const int> smoothings;
    /** How far the module size may vary along a symbol: 0 not at all, 1 as much as was measured. */
    std::span<const float> deformations;
    int linesPerAngle;
    TraceEffort trace;
};

/** Takes a level from 0 to 4. */
const ONEDParamSet& paramSetOf(int level);

} // namespace skaldo
