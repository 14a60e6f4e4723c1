#include "engine/qr/alignment_pattern.h"

#include "engine/finder/qr_cross_check.h"
#include "engine/finder/ratio.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace skaldo::qr {
namespace {

/** Light, dark, light. */
using AlignmentRuns = std::array<int, 3>;

/** Between the widths of one pattern in different directions. */
constexpr float kMaxWidthRatio = 2.5f;

int totalOf(const AlignmentRuns& runs)
{
    return runs[0] + runs[1] + runs[2];
}

bool foundPatternCrossAlign(const AlignmentRuns& runs, float moduleSize)
{
    constexpr float kTolerance = 1.2f; // modules

    return std::ranges::all_of(
        runs, [&](int run) { return std::abs(moduleSize - static_cast<float>(run)) < kTolerance * moduleSize; });
}

/** The middle of the dark run, when the runs end just before the given pixel. */
float centerFromEndAlign(const AlignmentRuns& runs, int end)
{
    return static_cast<float>(end - runs[2]) - static_cast<float>(runs[1] + 1) / 2;
}

/** 0 is perfect. */
float getStatesQualityAlign(const AlignmentRuns& runs)
{
    const float unit = static_cast<float>(totalOf(runs)) / 3;
    if (unit <= 0)
        return kWorstQuality;
    return runPenalty(runs[0], unit, unit) + runPenalty(runs[1], unit, unit) + runPenalty(runs[2], unit, unit);
}

/** The centre's row, if the column through the start shows the pattern at about the size that its row does. */
std::optional<float> crossCheckVerticalAlign(const QRImage& image, PointI start, const AlignmentRuns& rowRuns)
{
    constexpr float kMaxQuality = 3;

    const int maxRun = 2 * rowRuns[1];
    AlignmentRuns runs{};
    PointI p = start;
    const auto walk = [&](int& run, bool dark, int direction) {
        for (; run <= maxRun && image.pixels.contains(p.x, p.y) && QRimageGet(image, p) == dark; p.y += direction)
            ++run;
    };
    walk(runs[1], true, -1);
    walk(runs[0], false, -1);
    p.y = start.y + 1;
    walk(runs[1], true, 1);
    walk(runs[2], false, 1);

    const int total = totalOf(runs);
    if (std::ranges::max(runs) > maxRun || getStatesQualityAlign(runs) > kMaxQuality || total >= 2 * totalOf(rowRuns) ||
        sizeRatio(total, totalOf(rowRuns)) > kMaxWidthRatio)
        return std::nullopt;
    return centerFromEndAlign(runs, p.y);
}

/** The mean module size in steps of half a pixel, if three in four lines through the centre show the pattern. */
std::optional<float> crossCheckAngledAlign(const QRImage& image, TQPointF center, int centerRun)
{
    constexpr int kDirections = 16;
    constexpr float kStep = 0.5f;
    constexpr int kMaxStepsPerPixel = 12;
    constexpr float kMaxQuality = 2;

    const bool darkCenter = QRimageGetF(image, center);
    int failures = 0;
    int sum = 0;
    int shortest = std::numeric_limits<int>::max();
    int longest = 0;
    for (int k = 0; k < kDirections; ++k) {
        const TQPointF step = unitVector(static_cast<float>(k) * kPi / kDirections) * kStep;
        const auto runs = runsThrough<3>(image, center, step, darkCenter, kMaxStepsPerPixel * centerRun);
        if (!runs)
            return std::nullopt;
        if (getStatesQualityAlign(*runs) > kMaxQuality) {
            if (++failures > kDirections / 4)
                return std::nullopt;
            continue;
        }
        sum += totalOf(*runs);
        shortest = std::min(shortest, totalOf(*runs));
        longest = std::max(longest, totalOf(*runs));
        if (sizeRatio(longest, shortest) > kMaxWidthRatio)
            return std::nullopt;
    }
    return static_cast<float>(sum) / 3 / static_cast<float>(kDirections - failures);
}

/** Data holds many a dark module among light ones, but seldom with a dark ring around those. */
bool hasOuterRing(const QRImage& image, TQPointF center, const ModuleShape& module)
{
    constexpr int kRadius = 2;
    constexpr int kMaxLightModules = 3; // of 16

    int light = 0;
    for (int y = -kRadius; y <= kRadius; ++y) {
        for (int x = -kRadius; x <= kRadius; x += std::abs(y) == kRadius ? 1 : 2 * kRadius)
            light += !QRimageGetF(image,
                                  center + module.across * static_cast<float>(x) + module.down * static_cast<float>(y));
    }
    return light <= kMaxLightModules;
}

/** Checks runs that end just before the given pixel, and answers the pattern if it was sighted before. */
std::optional<QRPattern> handlePossibleCenterAlign(const QRImage& image, const AlignmentRuns& runs, PointI end,
                                                   const ModuleShape& module, std::vector<QRPattern>& sightings)
{
    constexpr std::size_t kMaxSightings = 100;

    const float x = centerFromEndAlign(runs, end.x);
    const auto y = crossCheckVerticalAlign(image, {roundF(x), end.y}, runs);
    const auto angledSize =
        y && hasOuterRing(image, {x, *y}, module) ? crossCheckAngledAlign(image, {x, *y}, runs[1]) : std::nullopt;
    if (!angledSize)
        return std::nullopt;

    const QRPattern seen{{x, *y}, static_cast<float>(totalOf(runs)) / 3};
    if (std::ranges::any_of(sightings, [&](const QRPattern& known) { return aboutEquals(known, seen); }))
        return seen;
    if (sightings.size() < kMaxSightings)
        sightings.push_back({seen.center, *angledSize});
    return std::nullopt;
}

std::optional<QRPattern> searchRow(const QRImage& image, const RectI& region, int y, const ModuleShape& module,
                                   std::vector<QRPattern>& sightings)
{
    const auto row = image.pixels.row(y);
    int x = region.left;
    const auto takeRun = [&](bool dark) {
        const int start = x;
        while (x < region.right() && image.isDark(row[x]) == dark)
            ++x;
        return x - start;
    };

    takeRun(false); // it began somewhere outside the region
    for (AlignmentRuns runs{}; x < region.right();) {
        runs = {runs[2], takeRun(true), takeRun(false)};
        if (!foundPatternCrossAlign(runs, module.size))
            continue;
        if (const auto pattern = handlePossibleCenterAlign(image, runs, {x, y}, module, sightings))
            return pattern;
    }
    return std::nullopt;
}

} // namespace

std::optional<QRPattern> findAlign(const QRImage& image, const RectI& region, const ModuleShape& module)
{
    // So that two rows cross the centre module even when it is a little smaller than expected.
    constexpr float kRowsPerModule = 3;

    const int rowStep = std::max(toInt(module.size / kRowsPerModule), 1);
    std::vector<QRPattern> sightings;
    for (int k = 0; k < region.height; ++k) {
        const int y = region.top + region.height / 2 + (k % 2 == 0 ? k / 2 : -(k + 1) / 2);
        if (y % rowStep != 0)
            continue;
        if (const auto pattern = searchRow(image, region, y, module, sightings))
            return pattern;
    }
    return std::nullopt;
}

std::optional<FoundAlignment> findAlignmentInRegion(const QRImage& image, const ModuleShape& module, TQPointF expected,
                                                    float reach, std::span<const int> thresholds)
{
    constexpr float kMinRegionModules = 3;

    const PointI middle = nearestPixel(expected);
    const int radius = toInt(module.size * reach);
    const RectI region = intersection({middle.x - radius, middle.y - radius, 2 * radius, 2 * radius},
                                      {0, 0, image.pixels.width() - 1, image.pixels.height() - 1});
    if (static_cast<float>(std::min(region.width, region.height)) < kMinRegionModules * module.size)
        return std::nullopt;

    for (const int threshold : thresholds) {
        if (const auto pattern = findAlign(image.withThreshold(threshold), region, module))
            return FoundAlignment{*pattern, threshold};
    }
    return std::nullopt;
}

std::optional<float> getAlignModuleSize(const QRImage& image, TQPointF center, TQPointF direction)
{
    constexpr float kStep = 0.25f; // pixels
    constexpr int kMaxSteps = 200;

    const auto runs = runsThrough<3>(image, center, normalized(direction) * kStep, true, kMaxSteps);
    if (!runs)
        return std::nullopt;
    // Two dark and two light modules, so that ink spread cancels.
    return static_cast<float>(totalOf(*runs) + (*runs)[1]) / 4 * kStep;
}

} // namespace skaldo::qr
