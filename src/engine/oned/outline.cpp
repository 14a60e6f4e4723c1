#include "engine/oned/outline.h"

#include "engine/geometry/line.h"

#include <algorithm>
#include <optional>

namespace skaldo {
namespace {

// In pixels.
constexpr float kCrossReach = 3;
constexpr float kCrossStep = 0.5f;
constexpr int kReferenceLength = 10;
constexpr int kMaxWalk = 1000;

constexpr int kMaxWeakSteps = 4;
constexpr float kMinReferenceContrast = 20;
constexpr float kFallbackContrast = 80;

/** Shorter sides are those of the line that read the symbol, or of a location search that found no height. */
constexpr float kMinTracedHeight = 3; // pixels
/**
 * How far from a corner a bar surely runs on: a part of the side, but near enough to the corner that a side which runs
 * askew to the bar has not moved across it.
 */
constexpr float kInsideBar = 0.25f;
constexpr float kInsideReach = kReferenceLength; // pixels
/** Of the symbol's length: how wide the first or the last bar may be, short of the quiet zone beyond it. */
constexpr float kWidestBar = 1.0f / 12;
/** How far from a bar a point on its edge may lie, as blur and sampling leave it. */
constexpr float kOnEdge = 1; // pixels

/** Follows the edge of a bar with short lines across it. */
class BarFollower {
public:
    /** `outward` points across the bar, away from the symbol; `reach` is how far into the bar a point may lie. */
    BarFollower(const ScanArea& area, TQPointF along, TQPointF outward, float reach)
        : area_(area), along_(along), outward_(outward), reach_(reach)
    {
    }

    /** Moves two points on the bar to its ends, the first against the direction of the bar and the second with it. */
    bool extend(TQPointF& back, TQPointF& front)
    {
        // The ends of the line that read the symbol lie on its first and last edge; only the corners that the
        // location search left, where its lines leave the bars, may lie in the middle of a bar.
        const float height = distanceF(back, front);
        TQPointF inside;
        if (height >= kMinTracedHeight) {
            inside = (front - back) * (std::min(kInsideBar * height, kInsideReach) / height);
            back += shiftOntoEdge(back + inside);
            front += shiftOntoEdge(front - inside);
        }
        // A corner may lie just beyond the end of the bar, where its edge shows faintly if at all.
        rising_ = crossAt(back + inside).rising;
        float reference = 0;
        for (int i = 0; i < kReferenceLength; ++i)
            reference = std::max(reference, crossAt(back + along_ * static_cast<float>(i)).contrast);
        const float threshold = (reference < kMinReferenceContrast ? kFallbackContrast : reference) / 3;
        return walk(back, -along_, threshold) && walk(front, along_, threshold);
    }

private:
    /**
     * A point in the middle of a bar wider than the line across it sees no edge, and a walk from there strays. A point
     * on a bar is moved to the outer edge of it, where the bar turns to the light beyond it.
     */
    TQPointF shiftOntoEdge(TQPointF point)
    {
        // Evening out the lighting leaves the quiet zone darker near the bars than farther out: ink is as dark as the
        // bars beside the point, and not merely darker than the light beyond it.
        if (!samples_.ONED_extractLineNoAWB(area_, {point - outward_ * reach_, point}, kCrossStep))
            return {};
        const auto [ink, space] = std::ranges::minmax(samples_.values());
        if (!samples_.ONED_extractLineNoAWB(area_, {point, point + outward_ * reach_}, kCrossStep))
            return {};
        const auto values = samples_.values();
        const float light = std::ranges::max(values);
        if (light - values[0] < kMinReferenceContrast)
            return {};
        const float middle = (light + std::min(ink, values[0])) / 2;
        const auto isLight = [&](float value) { return value >= middle; };
        // A bar ends within reach on the inside too; a corner that the location search left on dark print beside
        // the symbol, where no space follows, lies on no bar.
        if (!isLight(space))
            return {};
        // The point lies on the bar, or on its inner edge.
        const auto bar = std::ranges::find_if_not(values, isLight);
        if (bar - values.begin() > toInt(kOnEdge / kCrossStep))
            return {};
        const auto edge = std::find_if(bar, values.end(), isLight);
        // What lies beyond the bar, within its reach, is the quiet zone; dark there is another bar, or print.
        if (!std::all_of(edge, values.end(), isLight))
            return {};
        return samples_.pointAt(static_cast<float>(edge - values.begin())) - point;
    }

    struct Crossing {
        TQPointF edge;
        float contrast = 0;
        bool rising = false;
    };

    Crossing crossAt(TQPointF center)
    {
        const TQPointF reach = perpendicular(along_) * kCrossReach;
        // Beyond the picture's edge, no bar can be seen to go on.
        if (!isOnPicture(area_.image, center) ||
            !samples_.ONED_extractLineNoAWB(area_, {center - reach, center + reach}, kCrossStep))
            return {center};

        const auto values = samples_.values();
        Crossing crossing{center, std::ranges::max(values) - std::ranges::min(values)};
        float steepest = 0;
        for (int i = 1; i < samples_.count(); ++i) {
            const bool rising = values[i] > values[i - 1];
            const float slope = std::abs(values[i] - values[i - 1]);
            if (slope > steepest && rising == rising_.value_or(rising)) {
                steepest = slope;
                crossing.rising = rising;
                crossing.edge = samples_.pointAt(static_cast<float>(i));
            }
        }
        return crossing;
    }

    bool walk(TQPointF& corner, TQPointF direction, float threshold)
    {
        TQPointF lastStrong = corner;
        TQPointF at = corner;
        int weakSteps = 0;
        for (int step = 0; step < kMaxWalk; ++step) {
            const Crossing crossing = crossAt(at + direction);
            at = crossing.edge;
            if (crossing.contrast > threshold) {
                lastStrong = at;
            } else if (++weakSteps == kMaxWeakSteps) {
                corner = lastStrong;
                return true;
            }
        }
        return false;
    }

    const ScanArea& area_;
    TQPointF along_;
    TQPointF outward_;
    float reach_;
    /** The way the grey level goes across the edge. Its neighbours go the other way, and are not to be strayed onto. */
    std::optional<bool> rising_;
    LineSamples samples_;
};

/** The directions of the first and the last bar, as far as the sides are long enough to tell. */
std::pair<TQPointF, TQPointF> barDirections(const Quad& quad)
{
    constexpr float kTelling = 3;
    constexpr float kCollapsed = 1;
    // A side this much shorter than the other is where the location search found no height: the bars run on
    // beyond it, and the few pixels between its corners tell nothing of their direction.
    constexpr float kMaxSideRatio = 4;

    const TQPointF first = quad[3] - quad[0];
    const TQPointF last = quad[2] - quad[1];
    if (length(first) >= kTelling && length(last) <= kCollapsed)
        return {normalized(first), normalized(first)};
    if (length(first) <= kCollapsed && length(last) >= kTelling)
        return {normalized(last), normalized(last)};
    if (length(first) > kTelling && length(last) > kTelling) {
        if (length(last) * kMaxSideRatio < length(first))
            return {normalized(first), normalized(first)};
        if (length(first) * kMaxSideRatio < length(last))
            return {normalized(last), normalized(last)};
        return {normalized(first), normalized(last)};
    }
    const TQPointF normal = normalized(perpendicular(quad[1] - quad[0]));
    return {normal, normal};
}

/** Across a bar that runs `along`, on the side that `away` points to. */
TQPointF outwardFrom(TQPointF along, TQPointF away)
{
    const TQPointF across = perpendicular(along);
    return dot(across, away) < 0 ? -across : across;
}

} // namespace

bool ONED_fixLocation(Quad& quad, const ScanArea& area)
{
    if (lineSegmentIntersection(quad[0], quad[1], quad[2], quad[3]))
        std::swap(quad[0], quad[3]);

    const auto [alongFirst, alongLast] = barDirections(quad);
    const TQPointF forward = midpoint(quad[1], quad[2]) - midpoint(quad[0], quad[3]);
    const float reach = std::max(kCrossReach, length(forward) * kWidestBar);
    return BarFollower(area, alongLast, outwardFrom(alongLast, forward), reach).extend(quad[1], quad[2]) &&
           BarFollower(area, alongFirst, outwardFrom(alongFirst, -forward), reach).extend(quad[0], quad[3]);
}

} // namespace skaldo
