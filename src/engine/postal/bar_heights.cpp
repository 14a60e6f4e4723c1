#include "engine/postal/bar_heights.h"

#include "engine/image/pixel.h"
#include "engine/oned/widths.h"

#include <limits>

namespace skaldo::postal {
namespace {

/** In bar pitches. What reaches farther has run into other print. */
constexpr float kMaxReach = 20;

// The bars of a two-state code stand on one base line, so they vary and mostly reach to one side only.
constexpr float kOneSidedVariation = 20;
constexpr float kOneSidedReach = 2.2f;

/** Of the tallest bar. */
constexpr float kMinFullHeight = 2.5f / 3;

/** Pixels above and below the line. Both are 0 for a bar that could not be measured. */
struct PostalBar {
    int extentPlus = 0;
    int extentMinus = 0;

    int height() const { return extentPlus + extentMinus; }
};

PostalBar measureBar(const Print& print, TQPointF center, TQPointF up, int limit)
{
    const auto reach = [&](TQPointF direction) {
        int steps = 0;
        while (steps < limit && print.isDark(center + direction * static_cast<float>(steps)))
            ++steps;
        return steps;
    };
    const PostalBar bar{reach(up), reach(-up)};
    return bar.extentPlus < limit && bar.extentMinus < limit ? bar : PostalBar{};
}

/** What the measured bars have in common. */
struct Profile {
    explicit Profile(std::span<const PostalBar> bars)
    {
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const PostalBar& bar = bars[i];
            if (bar.height() == 0)
                continue;
            reach = {std::max(reach.extentPlus, bar.extentPlus), std::max(reach.extentMinus, bar.extentMinus)};
            shortest = std::min(shortest, bar.height());
            tallest = std::max(tallest, bar.height());
            if (i + 1 < bars.size()) {
                variation.extentPlus += std::abs(bars[i + 1].extentPlus - bar.extentPlus);
                variation.extentMinus += std::abs(bars[i + 1].extentMinus - bar.extentMinus);
            }
        }
    }

    bool isTwoState() const { return imbalance(variation) > kOneSidedVariation || imbalance(reach) > kOneSidedReach; }

    PostalBarClass twoStateClass(const PostalBar& bar) const
    {
        return 2 * bar.height() - tallest > shortest ? PostalBarClass::Tall : PostalBarClass::Short;
    }

    PostalBarClass fourStateClass(const PostalBar& bar) const
    {
        if (static_cast<float>(bar.height()) > kMinFullHeight * static_cast<float>(tallest))
            return PostalBarClass::Full;
        if (2 * bar.height() <= tallest)
            return PostalBarClass::Tracker;
        // Measured from the symbol's top and bottom, as the line need not run along its middle.
        return reach.extentPlus - bar.extentPlus < reach.extentMinus - bar.extentMinus ? PostalBarClass::Ascender
                                                                                       : PostalBarClass::Descender;
    }

    static float imbalance(const PostalBar& sides)
    {
        constexpr float kNearlyNothing = 0.1f;
        return spread(std::max(static_cast<float>(sides.extentPlus), kNearlyNothing),
                      std::max(static_cast<float>(sides.extentMinus), kNearlyNothing));
    }

    /** The farthest to either side. */
    PostalBar reach;
    /** The differences between neighbours, summed for either side. */
    PostalBar variation;
    int shortest = std::numeric_limits<int>::max();
    int tallest = 0;
};

} // namespace

void ClassifiedBars::turnOver()
{
    std::ranges::reverse(bars);
    for (PostalBarClass& bar : bars) {
        if (ascends(bar) != descends(bar))
            bar = ascends(bar) ? PostalBarClass::Descender : PostalBarClass::Ascender;
    }
}

ClassifiedBars classifyBars(std::span<const TQPointF> centers, const Print& print)
{
    const TQPointF up = perpendicular(normalized(centers.front() - centers.back()));
    const int limit = toInt(std::ceil(kMaxReach * distanceF(centers[0], centers[1])));
    std::vector<PostalBar> measured;
    for (const TQPointF center : centers)
        measured.push_back(measureBar(print, center, up, limit));

    const Profile profile(measured);
    const TQPointF top = up * static_cast<float>(profile.reach.extentPlus);
    const TQPointF bottom = -up * static_cast<float>(profile.reach.extentMinus);
    ClassifiedBars classified{
        .fourState = !profile.isTwoState(),
        .location = {centers.front() + top, centers.back() + top, centers.back() + bottom, centers.front() + bottom}};
    for (const PostalBar& bar : measured)
        classified.bars.push_back(classified.fourState ? profile.fourStateClass(bar) : profile.twoStateClass(bar));

    // Read backwards, two-state digits are still digits, and one symbol in ten passes the check.
    if (!classified.fourState && profile.variation.extentMinus > profile.variation.extentPlus)
        std::ranges::reverse(classified.bars);
    return classified;
}

} // namespace skaldo::postal
