#include "engine/maxicode/orientation.h"

#include <array>
#include <cmath>

namespace skaldo::maxicode {
namespace {

// The three modules of an orientation pattern: how many modules each lies from the centre, and its bit in a pattern.
// Two lie on the pattern's axis, and the third a little clockwise of it.
constexpr float kInnerDistance = 6;
constexpr float kOuterDistance = 7;
constexpr float kSideDistance = 6.5574f;
constexpr float kSideAngle = 0.13241f;
constexpr int kSideRays = 2;
constexpr int kInner = 1;
constexpr int kOuter = 2;
constexpr int kSide = 4;

/** The dark modules of two patterns on opposite sides of the bull's-eye. */
struct PatternPair {
    int ahead;
    int behind;
};

// Clockwise, a sixth of a turn apart.
constexpr PatternPair kUpperLeft{kInner | kOuter | kSide, kInner | kOuter};
constexpr PatternPair kUpperRight{0, kOuter | kSide};
constexpr PatternPair kRight{kInner | kSide, kInner | kSide};

constexpr int opposite(int ray)
{
    return (ray + kBullseyeRays / 2) % kBullseyeRays;
}

TQPointF MC_getPointPosition(TQPointF from, float angle, float distance)
{
    return from + unitVector(angle) * distance;
}

/** Pixels from the centre to a point this many modules along a ray. In perspective, modules grow by a constant ratio.
 */
float distanceAlong(const Bullseye& eye, int ray, float modulesAcross, float modules)
{
    constexpr float kSameRadius = 0.1f; // pixels

    const double ahead = eye.radii[ray];
    const double behind = eye.radii[opposite(ray)];
    if (std::abs(ahead - behind) <= kSameRadius || behind <= 0)
        return static_cast<float>(modules * (ahead + behind) / modulesAcross);

    const double ratio = std::pow(ahead / behind, 1.0 / (modulesAcross / 2 - 1));
    const auto seriesSum = [ratio](double terms) { return (1 - std::pow(ratio, terms)) / (1 - ratio); };
    const double farthestBehind = (ahead + behind) / seriesSum(modulesAcross);
    const double firstAhead = farthestBehind * ahead / behind;
    return static_cast<float>(firstAhead * seriesSum(modules));
}

using RayPatterns = std::array<int, kBullseyeRays>;

/** The pattern that each ray would have as an axis. */
RayPatterns readPatterns(const BullseyeImage& image, const Bullseye& eye, float modulesAcross)
{
    const auto bit = [&](int ray, float modules, int value) {
        const float distance = distanceAlong(eye, ray, modulesAcross, modules);
        return image.isDark(MC_getPointPosition(eye.center, rayAngle(ray), distance)) ? value : 0;
    };
    RayPatterns patterns{};
    for (int ray = 0; ray < kBullseyeRays; ++ray) {
        patterns[ray] = bit(ray, kInnerDistance, kInner) | bit(ray, kOuterDistance, kOuter) |
                        bit((ray + kSideRays) % kBullseyeRays, kSideDistance, kSide);
    }
    return patterns;
}

/** A line through the centre and a pair of orientation patterns. */
struct Axis {
    PatternPair patterns;
    int ray;
    float angle = rayAngle(ray);
};

using Axes = std::array<Axis, 2>;

/** The axes to the upper left and to the right. */
std::optional<Axes> findAxes(const RayPatterns& patterns)
{
    // Rays from one axis to the next: 16, give or take a third.
    constexpr int kMinGap = 11;
    constexpr int kMaxGap = 20;

    const auto has = [&](int ray, PatternPair pair) {
        return patterns[ray % kBullseyeRays] == pair.ahead && patterns[opposite(ray)] == pair.behind;
    };
    for (int first = 0; first < kBullseyeRays; ++first) {
        if (!has(first, kUpperLeft))
            continue;
        for (int second = first + kMinGap; second <= first + kMaxGap; ++second) {
            if (!has(second, kUpperRight))
                continue;
            for (int third = second + kMinGap; third <= second + kMaxGap; ++third) {
                if (has(third, kRight))
                    return Axes{{{kUpperLeft, first}, {kRight, third % kBullseyeRays}}};
            }
        }
    }
    return std::nullopt;
}

/** The middle of the range around 0 in which the test holds, found in steps to both sides. */
template <typename Test>
float middleOfMatches(float step, int maxSteps, Test matches)
{
    const auto limit = [&](float signedStep) {
        int steps = 0;
        while (steps < maxSteps && matches(static_cast<float>(steps + 1) * signedStep))
            ++steps;
        return static_cast<float>(steps) * signedStep;
    };
    return (limit(-step) + limit(step)) / 2;
}

float moduleSizeAlong(const Bullseye& eye, int ray, float modulesAcross)
{
    return 2 * eye.radii[ray] / modulesAcross;
}

bool showsItsPatterns(const BullseyeImage& image, const Bullseye& eye, const Axis& axis, float modulesAcross)
{
    const auto pattern = [&](int ray, float angle) {
        const auto bit = [&](float turn, float modules, int value) {
            const float distance = modules * moduleSizeAlong(eye, ray, modulesAcross);
            return image.isDark(MC_getPointPosition(eye.center, angle + turn, distance)) ? value : 0;
        };
        return bit(0, kInnerDistance, kInner) | bit(0, kOuterDistance, kOuter) | bit(kSideAngle, kSideDistance, kSide);
    };
    return pattern(axis.ray, axis.angle) == axis.patterns.ahead &&
           pattern(opposite(axis.ray), axis.angle + kPi) == axis.patterns.behind;
}

float refinedAngle(const BullseyeImage& image, const Bullseye& eye, const Axis& axis, float modulesAcross)
{
    constexpr int kStepsPerTurn = 720;

    return axis.angle + middleOfMatches(2 * kPi / kStepsPerTurn, kStepsPerTurn, [&](float turn) {
               return showsItsPatterns(image, eye, {axis.patterns, axis.ray, axis.angle + turn}, modulesAcross);
           });
}

float refinedScale(const BullseyeImage& image, const Bullseye& eye, const Axes& axes, float modulesAcross)
{
    constexpr float kStep = 0.1f; // modules
    constexpr int kMaxSteps = 50;

    return modulesAcross + middleOfMatches(kStep, kMaxSteps, [&](float change) {
               return showsItsPatterns(image, eye, axes[0], modulesAcross + change) &&
                      showsItsPatterns(image, eye, axes[1], modulesAcross + change);
           });
}

} // namespace

std::optional<Quad> findOrientationModules(const BullseyeImage& image, const Bullseye& eye, float modulesAcross)
{
    auto axes = findAxes(readPatterns(image, eye, modulesAcross));
    if (!axes)
        return std::nullopt;

    for (Axis& axis : *axes)
        axis.angle = refinedAngle(image, eye, axis, modulesAcross);
    const float scale = refinedScale(image, eye, *axes, modulesAcross);

    const auto innerModule = [&](int ray, float angle) {
        return MC_getPointPosition(eye.center, angle, kInnerDistance * moduleSizeAlong(eye, ray, scale));
    };
    const auto& [upperLeft, right] = *axes;
    return Quad{innerModule(upperLeft.ray, upperLeft.angle), innerModule(right.ray, right.angle),
                innerModule(opposite(upperLeft.ray), upperLeft.angle + kPi),
                innerModule(opposite(right.ray), right.angle + kPi)};
}

} // namespace skaldo::maxicode
