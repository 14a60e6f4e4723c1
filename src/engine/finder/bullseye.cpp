/*
 * Finds concentric rings by their run lengths, in checks of growing cost. Rows are scanned for
 * eleven runs of ring-like proportions; a hit is probed along a line through its presumed centre,
 * then across that line, and then along 48 diameters, which yield the outline, its radii and any
 * corners. Both line checks pass on the centre they measured. The checks of one search draw on a
 * common allowance and share a list of places tried.
 */
#include "engine/finder/bullseye.h"

#include "engine/finder/check_allowance.h"
#include "engine/finder/ratio.h"
#include "engine/image/pixel.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace skaldo {
namespace {

constexpr int kDiameters = kBullseyeRays / 2;
constexpr int kQuarterTurn = kBullseyeRays / 4;

using RayValues = std::array<float, kBullseyeRays>;

// One turn is added first because the remainder of a negative number is not positive: -3 becomes
// 93. Rays below -96 are out of its range.
constexpr int wrapped(int ray)
{
    return (ray + kBullseyeRays) % kBullseyeRays;
}

/** Neighbouring runs may differ, as under perspective or ink spread, but their ratio must not jump. */
bool changesGradually(std::span<const int> runs)
{
    constexpr float kMinChange = 0.33f;
    constexpr float kMaxChange = 3;

    const std::size_t center = runs.size() / 2;
    float previous = 1;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        if (i == center)
            continue;
        // The limits apply to the change of ratio, not to the ratio: after a ratio of 2, one of 5
        // passes and one of 7 fails. The centre is compared with the run two places before it,
        // which has its colour, and the step out of the centre is not compared.
        const float ratio = sizeRatio(runs[i + 1], runs[i + 1 == center ? i - 1 : i]);
        if (ratio > kMaxChange * previous || ratio < kMinChange * previous)
            return false;
        previous = ratio;
    }
    return true;
}

/** The last samples of the centre run and of the outermost run, on one side of the centre. */
struct RingEdges {
    TQPointF inner;
    TQPointF outer;
};

/** Adds the samples of one side to the runs, going outwards from the middle one in the direction 1 or -1. */
std::optional<RingEdges> walkRings(const BullseyeImage& image, TQPointF center, TQPointF step, int maxSteps,
                                   Sampling sampling, std::span<int> runs, int direction)
{
    // Ring 0 is the centre run, which both walks add to, so the caller counts the centre sample
    // itself. Success needs the change of colour that closes the outermost run: for eleven runs,
    // the sixth change. When the steps end sooner, there is no result.
    const int middle = static_cast<int>(runs.size()) / 2;
    RingEdges edges{center, center};
    bool dark = image.isPixelDark(toPointI(center));
    int ring = 0;
    for (int i = 1; i <= maxSteps + 1; ++i) {
        const TQPointF p = center + step * static_cast<float>(i * direction);
        if ((sampling == Sampling::Nearest ? image.isPixelDark(toPointI(p)) : image.isDark(p)) != dark) {
            if (ring == middle)
                return edges;
            // At the first change, the outer edge still holds the last sample of the centre run,
            // as it moves on only below.
            if (ring++ == 0)
                edges.inner = edges.outer;
            dark = !dark;
        }
        ++runs[middle + ring * direction];
        edges.outer = p;
    }
    return std::nullopt;
}

/** Gives each ray without a radius that of its neighbours; false when neither of them has one. */
bool fillMissingRays(Bullseye& eye)
{
    for (int ray = 0; ray < kBullseyeRays; ++ray) {
        if (eye.radii[ray] > 0)
            continue;
        const float before = eye.radii[wrapped(ray - 1)];
        const float after = eye.radii[wrapped(ray + 1)];
        // Rays are filled in place and in order, so one just filled helps the next, and a longer
        // gap is bridged from its start. Only ray 0 can fail, when rays 95 and 1 are missing too.
        if (before == 0 && after == 0)
            return false;
        eye.radii[ray] = before > 0 && after > 0 ? (before + after) / 2 : before + after;
        eye.edges[ray] = eye.center + unitVector(rayAngle(ray)) * eye.radii[ray];
    }
    return true;
}

/** By how much each ray is longer than those a little to either side: most at a corner. */
RayValues cornerExcess(const RayValues& radii)
{
    constexpr int kSpread = 3;

    RayValues excess{};
    for (int ray = 0; ray < kBullseyeRays; ++ray)
        excess[ray] = std::max(radii[ray] - (radii[wrapped(ray - kSpread)] + radii[wrapped(ray + kSpread)]) / 2, 0.0f);
    return excess;
}

int strongestRay(const RayValues& excess, int first, int last)
{
    int best = wrapped(first);
    for (int ray = first; ray <= last; ++ray) {
        if (excess[wrapped(ray)] > excess[best])
            best = wrapped(ray);
    }
    return best;
}

/** The rays of four corners that all stand out from the sides between them; nothing for a round outline. */
std::optional<std::array<int, 4>> findCornerRays(const Bullseye& eye)
{
    constexpr int kCornerWindow = 7; // rays to either side
    constexpr int kSideWindow = 3;
    // Of the radius. A sharp corner has 0.19, and the pixel grid gives a circle four bumps of its own.
    constexpr float kMinExcess = 0.04f;

    const RayValues excess = cornerExcess(eye.radii);
    // The strongest ray fixes where the others are sought. If it is ray 10, the corners are looked
    // for around 10, 34, 58 and 82, and the sides around 22, 46, 70 and 94. A side window starts 9
    // rays from the corner, so it does not overlap the corner window of 7.
    const int strongest = strongestRay(excess, 0, kBullseyeRays - 1);
    std::array<int, 4> corners{};
    float weakestCorner = excess[strongest];
    float strongestSide = 0;
    for (int i = 0; i < 4; ++i) {
        const int corner = strongest + i * kQuarterTurn;
        const int side = corner + kQuarterTurn / 2;
        corners[i] = strongestRay(excess, corner - kCornerWindow, corner + kCornerWindow);
        weakestCorner = std::min(weakestCorner, excess[corners[i]]);
        strongestSide = std::max(strongestSide, excess[strongestRay(excess, side - kSideWindow, side + kSideWindow)]);
    }
    if (weakestCorner <= std::max(strongestSide, kMinExcess * eye.size))
        return std::nullopt;
    return corners;
}

bool areQuarterTurnsApart(const std::array<int, 4>& rays)
{
    constexpr int kTolerance = 6;

    for (std::size_t i = 0; i < rays.size(); ++i) {
        // Wrapping carries the step from the last corner to the first over the end: from 82 to 10
        // is 24 rays. Steps of 18 to 30 rays pass.
        if (std::abs(wrapped(rays[(i + 1) % rays.size()] - rays[i]) - kQuarterTurn) > kTolerance)
            return false;
    }
    return true;
}

/** Confirms what looks like rings along a row: across the row, then across that line, then all around. */
std::optional<Bullseye> verifyRowHit(const BullseyeImage& image, TQPointF center, float radius,
                                     CheckAllowance& allowance)
{
    // In radii. A symbol's padding sets off hundreds of checks, which end at the lines.
    constexpr float kLinesCost = 0.125f;
    constexpr float kCircleCost = 8;

    // The price is paid before a check, whether or not it succeeds: at a radius of 40, 6 for the
    // lines and 320 for the circle. Nothing here asks what is left, so a check once begun is
    // finished.
    allowance.spend(1 + toInt(kLinesCost * radius));
    // The slanted line gets its turn only when the upright one fails. Once a first line holds,
    // failure across it is final.
    for (const TQPointF step : {TQPointF{0, 1}, unitVector(3 * kPi / 4)}) {
        const auto first = MC_verifyFinderLine(image, center, step, radius, Sampling::Nearest, kBullseyeRuns);
        if (!first)
            continue;
        const auto second =
            MC_verifyFinderLine(image, first->center, -perpendicular(step), radius, Sampling::Bilinear, kBullseyeRuns);
        if (!second)
            return std::nullopt;
        allowance.spend(toInt(kCircleCost * radius));
        return MC_verifyFinderCircle(image, second->center, 2 * radius, kBullseyeRuns);
    }
    return std::nullopt;
}

/** The places that a search has verified already, so that it does not do so again on each of the next rows. */
class TriedPoints {
public:
    /** False when the point is close to a known one. */
    bool add(PointI p)
    {
        const auto isClose = [p](PointI q) { return std::abs(p.x - q.x) <= kReach && std::abs(p.y - q.y) <= kReach; };
        if (std::ranges::any_of(points_, isClose))
            return false;
        // Beyond 19 points, new ones are still let through but not remembered, so a place may then
        // be checked again on the next rows.
        if (points_.size() < kMaxPoints)
            points_.push_back(p);
        return true;
    }

private:
    static constexpr int kReach = 5; // pixels
    static constexpr std::size_t kMaxPoints = 19;

    std::vector<PointI> points_;
};

} // namespace

bool BullseyeImage::isDark(TQPointF p) const
{
    return p.x >= static_cast<float>(region.left) && p.x <= static_cast<float>(region.right()) &&
           p.y >= static_cast<float>(region.top) && p.y <= static_cast<float>(region.bottom()) &&
           G_getPixel_f(pixels, p) < static_cast<float>(threshold);
}

bool MC_checkFinderBuffer(std::span<const int> runs)
{
    constexpr float kMaxCenterRatio = 4;
    constexpr float kMinRing = 0.6f; // of the mean of the rings of its colour
    constexpr float kMaxRing = 1.8f;

    if (std::ranges::find(runs, 0) != runs.end() || !changesGradually(runs))
        return false;

    // Even and odd places hold the two colours, averaged apart. The divisors are right only when
    // the centre falls on an odd place: without it, eleven runs leave six even and four odd, and
    // seven leave four and two.
    const std::size_t center = runs.size() / 2;
    std::array<float, 2> means{};
    for (std::size_t i = 0; i < runs.size(); ++i)
        means[i % 2] += static_cast<float>(i == center ? 0 : runs[i]);
    means[0] /= static_cast<float>(center + 1);
    means[1] /= static_cast<float>(center - 1);
    if (sizeRatio((means[0] + means[1]) / 2, static_cast<float>(runs[center])) > kMaxCenterRatio)
        return false;

    for (std::size_t i = 0; i < runs.size(); ++i) {
        const float ring = static_cast<float>(runs[i]) / means[i % 2];
        if (i != center && (ring < kMinRing || ring > kMaxRing))
            return false;
    }
    return true;
}

std::optional<MCLineResult> MC_verifyFinderLine(const BullseyeImage& image, TQPointF center, TQPointF step,
                                                float radius, Sampling sampling, int runCount)
{
    constexpr float kReach = 2.5f; // radii
    constexpr float kMaxRadiusRatio = 2;

    const float reach = kReach * radius;
    const TQPointF low = center - toPointF(image.region.origin());
    const TQPointF high = toPointF({image.region.right(), image.region.bottom()}) - center;
    // A probe needs 2.5 radii of room on each side within the region. The negated form also
    // refuses a radius that is not a number.
    if (!(std::min({low.x, low.y, high.x, high.y}) >= reach))
        return std::nullopt;

    std::array<int, kBullseyeRuns> storage{};
    const auto runs = std::span(storage).first(runCount);
    runs[runCount / 2] = 1;
    const int maxSteps = toInt(reach / length(step));
    const auto backward = walkRings(image, center, step, maxSteps, sampling, runs, -1);
    const auto forward = backward ? walkRings(image, center, step, maxSteps, sampling, runs, 1) : std::nullopt;
    if (!forward || sizeRatio(radius, distanceF(backward->outer, forward->outer) / 2) > kMaxRadiusRatio ||
        !MC_checkFinderBuffer(runs))
        return std::nullopt;
    return MCLineResult{backward->outer, forward->outer, midpoint(backward->inner, forward->inner)};
}

std::optional<Bullseye> MC_verifyFinderCircle(const BullseyeImage& image, TQPointF center, float diameter, int runCount)
{
    constexpr float kStep = 0.5f; // pixels
    constexpr int kMaxMissesInARow = 6;

    Bullseye eye{.center = center};
    int found = 0;
    int missesInARow = 0;
    for (int ray = 0; ray < kDiameters; ++ray) {
        // Half a turn covers all rays, as a line starts on the side opposite to its step: for ray
        // 0 the step points right and the start lies to the left.
        const TQPointF step = unitVector(static_cast<float>(ray) * (kPi / kDiameters)) * kStep;
        const auto line = MC_verifyFinderLine(image, center, step, diameter / 2, Sampling::Bilinear, runCount);
        if (!line) {
            if (++missesInARow > kMaxMissesInARow)
                return std::nullopt;
            continue;
        }
        missesInARow = 0;
        ++found;
        eye.size += distanceF(line->start, line->end) / 2;
        eye.edges[ray] = line->start;
        eye.edges[ray + kDiameters] = line->end;
        eye.radii[ray] = distanceF(center, line->start);
        eye.radii[ray + kDiameters] = distanceF(center, line->end);
    }
    // Gaps must be closed before corners are sought, as a radius of zero would make the rays near
    // it seem to stand out.
    if (!fillMissingRays(eye))
        return std::nullopt;
    // Until here the size is a sum, and the corner test needs the mean. At least one line was
    // found, since seven misses in a row end the loop.
    eye.size /= static_cast<float>(found);

    if (const auto rays = findCornerRays(eye)) {
        if (!areQuarterTurnsApart(*rays))
            return std::nullopt;
        const auto [a, b, c, d] = *rays;
        eye.corners = Quad{eye.edges[a], eye.edges[b], eye.edges[c], eye.edges[d]};
    }
    return eye;
}

std::optional<Bullseye> MC_locateFinder(const BullseyeImage& image, int scanStep,
                                        const std::function<bool(const Bullseye&)>& accept)
{
    constexpr int kCenterRun = kBullseyeRuns / 2;

    TriedPoints tried;
    CheckAllowance allowance(image.region.width);
    std::vector<int> rowRuns;
    for (int y = image.region.top; y < image.region.bottom(); y += scanStep) {
        allowance.addRows(scanStep);
        rowRuns.clear();
        const auto row = image.pixels.row(y);
        // A row is taken to start in the light, so one that starts dark gets an empty first run,
        // which the run check refuses.
        bool dark = false;
        int run = 0;
        for (int x = image.region.left; x < image.region.right() && !allowance.isUsedUp(); x += scanStep, ++run) {
            if ((row[x] < image.threshold) == dark)
                continue;
            dark = !dark;
            rowRuns.push_back(std::exchange(run, 0));
            if (rowRuns.size() < kBullseyeRuns)
                continue;
            const auto runs = std::span(rowRuns).last(kBullseyeRuns);
            if (!MC_checkFinderBuffer(runs) || !tried.add({x, y}))
                continue;

            // Runs count samples, and x is the first one past the rings. With a step of 2, outer
            // runs totalling 10 and a centre run of 4, the radius is 24 pixels, and the centre
            // lies that far to the left.
            const int outerRuns = std::reduce(runs.begin() + kCenterRun + 1, runs.end());
            const float radius = static_cast<float>(scanStep * (2 * outerRuns + runs[kCenterRun])) / 2;
            const auto eye = verifyRowHit(image, toPointF({x, y}) - TQPointF{radius, 0}, radius, allowance);
            // An eye with corners, or one that the test refuses, does not end the search.
            if (eye && !eye->corners && (!accept || accept(*eye)))
                return eye;
        }
    }
    return std::nullopt;
}

} // namespace skaldo
