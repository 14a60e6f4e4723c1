#pragma once

#include "engine/settings.h"

#include <array>

namespace skaldo::dm {

/** Grey levels in equal steps, as far below mid-grey as above. */
struct ThresholdSweep {
    static constexpr int kCenter = 127;

    int spread;
    int step;

    constexpr int lowest() const { return kCenter - spread; }
    constexpr int highest() const { return kCenter + spread; }
};

/** What an effort level spends. */
struct DMSearchParams {
    /** The side of a direction histogram's cell, in pixels. */
    int cellSize;
    /** Cells from one seed to the next. */
    int seedStep;
    /** Pixels by which a box grows around a symbol. */
    int rectangleStep;
    ThresholdSweep detection;
    ThresholdSweep sampling;
    /** Looks for the depth at which the clock tracks count best, instead of assuming half a module. */
    bool searchesInward;
    /** A thorough search also looks at the image in half and quarter size. */
    bool scalesDown;
    /** Refuses a grid whose finder and clock tracks are too damaged. */
    bool checksBorder;
    /** Also samples candidates whose module counts are no symbol size. */
    bool retriesLocated;
    /** Also starts from seeds inside a candidate that has a size. */
    bool reseedsCandidates;
};

inline const DMSearchParams& searchParams(const EngineSettings& settings)
{
    static constexpr std::array<DMSearchParams, kEffortLevelCount> kByEffort{{
        {24, 3, 6, {0, 1}, {0, 1}, false, false, true, false, false},
        {24, 2, 4, {30, 30}, {30, 30}, false, false, true, false, false},
        {24, 1, 3, {60, 30}, {60, 30}, true, true, true, false, false},
        {24, 1, 1, {60, 6}, {90, 3}, true, true, false, true, false},
        {12, 1, 1, {90, 6}, {120, 3}, true, true, false, true, true},
    }};
    return kByEffort[settings.g_effortLevel];
}

inline bool isThorough(const EngineSettings& settings)
{
    return (settings.DM_flags & kDataMatrixFlagThorough) != 0;
}

} // namespace skaldo::dm
