/*
 * Decides whether a point is the centre of a QR finder by sampling lines through it in half-pixel
 * steps and scoring the five runs on each. Lines that fit add their length to a mean width, and
 * the check gives up once too many have failed.
 */
#include "engine/finder/qr_cross_check.h"

#include "engine/finder/ratio.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace skaldo {

float getStatesQuality(const FinderRuns& runs)
{
    // Dark stands for the colour of the centre run, whichever that is.
    const auto lightTotal = static_cast<float>(runs[1] + runs[3]);
    const auto darkTotal = static_cast<float>(runs[0] + runs[2] + runs[4]);
    const float light = lightTotal / 2;
    const float dark = darkTotal / 5;
    // Also keeps zero out of the divisions below. Runs of 5, 3, 13, 3, 5 give modules of 3 and
    // 4.6, pass, and score about 0.74.
    if (lightTotal < 1 || darkTotal < 1 || std::abs(light - dark) > (lightTotal + darkTotal) / 7)
        return kWorstQuality;

    return runPenalty(runs[0], dark, dark) + runPenalty(runs[1], light, light) + runPenalty(runs[2], 3 * dark, dark) +
           runPenalty(runs[3], light, light) + runPenalty(runs[4], dark, dark);
}

std::optional<CheckedFinder> crossCheckAngled(const QRImage& image, TQPointF center, int radius, int directions)
{
    constexpr float kStep = 0.5f; // pixels
    constexpr int kMaxStepsPerRadius = 6;
    constexpr float kMaxQuality = 4;
    constexpr float kMaxWidthRatio = 2.5f;

    const bool darkCenter = QRimageGetF(image, center);
    int failuresLeft = directions / 4;
    int measured = 0;
    int sum = 0;
    int shortest = std::numeric_limits<int>::max();
    int longest = 0;
    for (int k = directions - 1; k >= 0; --k) {
        // Half a turn is enough, as each line is followed both ways from the centre.
        const TQPointF direction = unitVector(static_cast<float>(k) * kPi / static_cast<float>(directions));
        const TQPointF step = TQPointF{direction.y, direction.x} * -kStep;
        const auto runs = runsThrough<5>(image, center, step, darkCenter, kMaxStepsPerRadius * radius);
        if (runs && getStatesQuality(*runs) <= kMaxQuality) {
            const int total = std::reduce(runs->begin(), runs->end());
            ++measured;
            sum += total;
            shortest = std::min(shortest, total);
            longest = std::max(longest, total);
            // The extremes only move apart, so once the ratio is exceeded every later line counts
            // as a failure.
            if (sizeRatio(longest, shortest) <= kMaxWidthRatio)
                continue;
        }
        // Of 32 directions eight may fail, and the ninth rejects the point. A positive number of
        // directions therefore leaves at least one measured line for the division below.
        if (failuresLeft-- == 0)
            return std::nullopt;
    }
    return CheckedFinder{darkCenter, static_cast<float>(sum) * kStep / static_cast<float>(measured)};
}

} // namespace skaldo
