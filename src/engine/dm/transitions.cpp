#include "engine/dm/transitions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace skaldo::dm {
namespace {

/** A few more than the longest clock track has. */
constexpr int kMaxTransitions = 148;

// A gap is where modules have merged. It lengthens two neighbouring pairs of runs.
constexpr int kMaxLongPairs = 6;
constexpr int kMaxPeriodsInPair = 6;
constexpr int kMaxRestoredTransitions = kMaxLongPairs * (kMaxPeriodsInPair - 1);

/** The runs of one colour along a segment. Positions are distances from its start, in pixels. */
class Runs {
public:
    enum class Start { AtPoint, AtEdgeOfRun };

    Runs(const BinaryView& image, TQPointF a, TQPointF b, Start start)
    {
        // The 144 modules of the largest symbol still get four samples each.
        constexpr float kSamples = 600;
        constexpr float kMinStep = 0.5f;
        constexpr float kMaxStep = 5;
        constexpr int kMaxStepsBack = 30;
        constexpr int kMinColorPercent = 10;

        const float size = distanceF(a, b);
        const float step = std::clamp(size / kSamples, kMinStep, kMaxStep);
        const TQPointF stride = (b - a) / size * step;
        const auto isDarkAt = [&](int sample) { return image.isDark(a + stride * static_cast<float>(sample)); };

        bool dark = isDarkAt(0);
        int first = 0;
        while (start == Start::AtEdgeOfRun && first > -kMaxStepsBack && isDarkAt(first - 1) == dark)
            --first;
        starts_[0] = static_cast<float>(first) * step;

        const int last = toInt(size / step);
        int darkSamples = 0;
        for (int sample = first + 1; sample <= last; ++sample) {
            if (isDarkAt(sample) != dark) {
                if (transitions_ == kMaxTransitions)
                    return;
                dark = !dark;
                starts_[++transitions_] = static_cast<float>(sample) * step;
            }
            darkSamples += dark;
        }

        const int samples = last - first;
        if (100 * std::min(darkSamples, samples - darkSamples) < kMinColorPercent * samples)
            transitions_ = 0;
        restoreMergedRuns();
    }

    int transitions() const { return transitions_; }
    /** Of any run but the last, whose end is not known. */
    float center(int run) const { return (starts_[run] + starts_[run + 1]) / 2; }

private:
    /** A dark and a light run together are one period of a clock track, however far the ink has spread. */
    float pairLength(int firstRun) const { return starts_[firstRun + 2] - starts_[firstRun]; }

    void restoreMergedRuns()
    {
        constexpr int kMinTransitions = 11;
        constexpr float kLongPairRatio = 1.8f;
        constexpr float kMaxPeriodError = 0.3f;

        if (transitions_ < kMinTransitions)
            return;
        const int pairs = transitions_ - 2;
        float shortest = pairLength(0);
        for (int pair = 1; pair < pairs; ++pair)
            shortest = std::min(shortest, pairLength(pair));

        std::array<int, kMaxLongPairs> longPairs{};
        int longCount = 0;
        float regularLength = 0;
        for (int pair = 0; pair < pairs; ++pair) {
            if (pairLength(pair) <= kLongPairRatio * shortest)
                regularLength += pairLength(pair);
            else if (longCount == kMaxLongPairs)
                return;
            else
                longPairs[longCount++] = pair;
        }
        if (longCount < 2)
            return;

        const float period = regularLength / static_cast<float>(pairs - longCount);
        const int measured = transitions_;
        for (int i = 0; i < longCount; i += 2) {
            const int pair = longPairs[i] + transitions_ - measured;
            const float periods = pairLength(pair) / period;
            const int wholePeriods = roundF(periods);
            if (std::abs(periods - static_cast<float>(wholePeriods)) >= kMaxPeriodError ||
                wholePeriods > kMaxPeriodsInPair)
                return;
            repeatPair(pair, wholePeriods - 1, period);
        }
    }

    void repeatPair(int firstRun, int times, float period)
    {
        if (times < 1)
            return;
        float* const gap = &starts_[firstRun + 2];
        float* const end = &starts_[transitions_] + 1;
        std::copy_backward(gap, end, end + 2 * times);
        for (int i = 0; i < 2 * times; ++i)
            gap[i] = gap[i - 2] + period;
        transitions_ += 2 * times;
    }

    std::array<float, 1 + kMaxTransitions + kMaxRestoredTransitions> starts_;
    int transitions_ = 0;
};

bool isCountable(TQPointF a, TQPointF b)
{
    const float size = distanceF(a, b);
    return size > 1 && isUsableLength(size);
}

} // namespace

int transitionsBetweenF(const BinaryView& image, TQPointF a, TQPointF b)
{
    return isCountable(a, b) ? Runs(image, a, b, Runs::Start::AtPoint).transitions() : -1;
}

std::vector<TQPointF> traceClockTrack(const BinaryView& image, TQPointF a, TQPointF b)
{
    constexpr int kMinTransitions = 4;

    if (!isCountable(a, b))
        return {};
    const Runs runs(image, a, b, Runs::Start::AtEdgeOfRun);
    const int count = runs.transitions();
    if (count < kMinTransitions)
        return {};

    const TQPointF direction = normalized(b - a);
    std::vector<TQPointF> centers(count + 1);
    for (int run = 0; run < count; ++run)
        centers[run] = a + direction * runs.center(run);
    // The last module is light and runs into the quiet zone, so it is placed one period after the last but two.
    centers[count] = 2 * centers[count - 2] - centers[count - 4];
    return centers;
}

} // namespace skaldo::dm
