#include "engine/qr/finder_pattern.h"

#include "engine/finder/qr_cross_check.h"
#include "engine/qr/version.h"

#include <numeric>

namespace skaldo::qr {
namespace {

// The walk to the outer edge of a finder's ring comes back over the light beyond it in steps of this size, and stops
// as far inside the ring as the last light sample lies outside it.
constexpr float kStepBack = 0.5f;               // pixels
constexpr float kRingEdgeDepth = 2 * kStepBack; // from the last light sample to the edge found

/** Each run is within half of its length of what it should be, and no ring is longer than the limit. */
bool hasFinderProportions(const FinderRuns& runs, float unit, int maxRing)
{
    constexpr FinderRuns kModules = {1, 1, 3, 1, 1};

    for (std::size_t i = 0; i < runs.size(); ++i) {
        const float expected = unit * static_cast<float>(kModules[i]);
        if (std::abs(static_cast<float>(runs[i]) - expected) > expected / 2 || runs[i] > maxRing * kModules[i])
            return false;
    }
    return unit > 0;
}

/** Rays from a finder's centre, at equal angles. */
struct Fan {
    float firstAngle;
    float angleStep;
    int count;

    float angle(int ray) const { return firstAngle + static_cast<float>(ray) * angleStep; }
};

struct Ray {
    float angle = 0;
    float length = 0;
    TQPointF end;
};

/** The ray of the fan that runs furthest inside the finder; of length 0 when none finds its edge. */
Ray longestRay(const QRImage& image, TQPointF center, float reach, const Fan& fan)
{
    Ray longest{fan.firstAngle, 0, center};
    for (int ray = 0; ray < fan.count; ++ray) {
        const auto end = findRingEdge(image, center, center + unitVector(fan.angle(ray)) * reach);
        if (end && distanceF(center, *end) > longest.length)
            longest = {fan.angle(ray), distanceF(center, *end), *end};
    }
    return longest;
}

} // namespace

bool QRimageGetFBig(const QRImage& image, TQPointF p)
{
    int votes = QRimageGetF(image, p) ? 2 : 0;
    for (const TQPointF offset : {TQPointF{1, 0}, {0, 1}, {-1, 0}, {0, -1}})
        votes += QRimageGetF(image, p + offset) ? 1 : 0;
    return votes >= 4;
}

std::optional<float> getFinderModuleSize(const QRImage& image, const QRPattern& finder, TQPointF direction,
                                         std::span<const int> thresholds)
{
    constexpr float kStep = 0.25f; // pixels
    constexpr float kMaxRingModules = 1.25f;

    const int maxRing = toInt(kMaxRingModules * finder.moduleSize / kStep);
    for (const int threshold : thresholds) {
        const auto runs = runsThrough<5>(image.withThreshold(threshold), finder.center, normalized(direction) * kStep,
                                         true, 3 * maxRing);
        if (!runs)
            continue;
        const float unit = static_cast<float>(std::reduce(runs->begin(), runs->end())) / kFinderSize;
        if (hasFinderProportions(*runs, unit, maxRing))
            return unit * kStep;
    }
    return std::nullopt;
}

std::optional<TQPointF> findRingEdge(const QRImage& image, TQPointF from, TQPointF to)
{
    constexpr float kStepOut = 2; // pixels
    constexpr int kSpareSteps = 8;

    const TQPointF direction = normalized(to - from);
    int stepsLeft = toInt(distanceF(from, to)) + kSpareSteps;
    TQPointF p = from;
    const auto walkWhile = [&](float step, auto condition) {
        for (; stepsLeft > 0 && condition(); --stepsLeft)
            p += direction * step;
    };
    walkWhile(kStepOut, [&] { return QRimageGet(image, nearestPixel(p)); });
    walkWhile(kStepOut, [&] { return !QRimageGet(image, nearestPixel(p)); });
    p += direction * kStepOut;
    walkWhile(kStepOut, [&] { return QRimageGetF(image, p); });
    walkWhile(-kStepBack, [&] { return !QRimageGetF(image, p); });
    if (stepsLeft == 0)
        return std::nullopt;
    return p - direction * kStepBack;
}

float sizeOfBlackWhiteBlackRun(const QRImage& image, TQPointF from, TQPointF to)
{
    return distanceF(from, findRingEdge(image, from, to).value_or(from));
}

std::optional<FinderOutline> getFinderAngle(const QRImage& image, const QRPattern& finder)
{
    constexpr Fan kCoarse{0, kPi / 16, 16};
    constexpr float kFineStep = toRadians(2);
    constexpr int kFineCount = 12;

    const float reach = kFinderSize * finder.moduleSize;
    const float diagonal = longestRay(image, finder.center, reach, kCoarse).angle;
    FinderOutline outline{.sideAngle = diagonal + kPi / 4};
    for (std::size_t corner = 0; corner < outline.corners.size(); ++corner) {
        const Fan fan{diagonal + static_cast<float>(corner) * kPi / 2 - kCoarse.angleStep, kFineStep, kFineCount};
        const Ray ray = longestRay(image, finder.center, reach, fan);
        // Beyond the image's border the rays read light, as the quiet zone with which a picture may end; a ring that
        // ends only there is one that the image cuts.
        if (!isWithinSamples(image, ray.end + unitVector(ray.angle) * kRingEdgeDepth))
            return std::nullopt;
        outline.corners[corner] = ray.end;
    }
    return outline;
}

Quad findFinderCorners(const QRImage& image, const QRPattern& finder, float sideAngle)
{
    constexpr float kReach = 5.6f; // modules
    constexpr float kTopLeft = toRadians(225);
    constexpr float kSpread = toRadians(5);
    constexpr int kCount = 20;

    Quad corners;
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
        const float diagonal = sideAngle + kTopLeft + static_cast<float>(corner) * kPi / 2;
        const Fan fan{diagonal - kSpread, 2 * kSpread / kCount, kCount};
        corners[corner] = longestRay(image, finder.center, kReach * finder.moduleSize, fan).end;
    }
    return corners;
}

} // namespace skaldo::qr
