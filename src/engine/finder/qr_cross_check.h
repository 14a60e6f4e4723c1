#pragma once

#include "engine/finder/qr_image.h"

#include <array>
#include <optional>

namespace skaldo {

/** The lengths of the five runs across a QR finder, ideally 1:1:3:1:1. */
using FinderRuns = std::array<int, 5>;
/** The index of the dark centre run, three modules wide. */
constexpr int kFinderCenterRun = 2;

/** The quality of runs that are nothing like the pattern. */
constexpr float kWorstQuality = 9999;

/** What a run adds to a quality: nothing when it has the expected length, 3 when it is one module off. */
inline float runPenalty(int run, float expected, float moduleSize)
{
    const float error = std::abs(expected - static_cast<float>(run)) / moduleSize + 1;
    return error * error - 1;
}

/** 0 is perfect. Dark and light modules may differ in size. */
float getStatesQuality(const FinderRuns& runs);

struct CheckedFinder {
    bool darkCenter = true;
    /** In pixels: the mean over all directions, so about an eighth more than the side of the square. */
    float width = 0;
};

/**
 * Confirms a QR finder of either polarity: three in four lines through its centre must show the pattern. The radius,
 * in pixels, limits how far a line is followed.
 */
std::optional<CheckedFinder> crossCheckAngled(const QRImage& image, TQPointF center, int radius, int directions);

} // namespace skaldo
