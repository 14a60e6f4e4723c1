/*
 * Compares neighbouring runs with the ring patterns and refines the centre of a hit. The quick
 * check works on any list of runs: the row search calls it directly, while the column test
 * rebuilds the runs above and below a hit and feeds them to the same check, limited to what the
 * row showed. Lengths are judged as sums of two adjacent runs against a module size taken from the
 * pattern's own span. The recentring stands apart and looks just at how far one colour extends
 * around a point.
 */
#include "engine/finder/run_patterns.h"

#include "engine/finder/ratio.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace skaldo {
namespace {

/** How many runs on each side of the centre a pattern spans, and how many modules those runs are together. */
struct PatternSpan {
    int reach;
    int modules;
};

constexpr PatternSpan kElevenRunSpan{5, 11};
constexpr PatternSpan kNineRunSpan{4, 7}; // without the centre run and the one after it
constexpr PatternSpan kSevenRunSpan{3, 7};
constexpr PatternSpan kFinderRunSpan{2, 7};
constexpr int kMaxReach = kElevenRunSpan.reach;

/** The runs around a centre run, and the module size that a pattern takes from some of them. */
class Window {
public:
    // Reads the span's reach on both sides of the centre, so the caller must make sure that those
    // runs exist.
    Window(const int* center, PatternSpan span)
        : center_(center), pixels_(std::reduce(center - span.reach, center + span.reach + 1)), modules_(span.modules)
    {
    }

    // Must come before any measuring, as the module size and the pair tests both use the pixels
    // that remain.
    void leaveOut(int offset) { pixels_ -= center_[offset]; }

    float moduleSize() const { return static_cast<float>(pixels_) / static_cast<float>(modules_); }

    /**
     * Whether each run from first to last, together with the next, rounds to between min and max modules. Such pairs
     * cancel ink spread.
     */
    bool pairsMeasure(int first, int last, int min, int max) const
    {
        for (int i = first; i <= last; ++i) {
            // The comparison is scaled by twice the pixels to stay in integers. Runs of 5, 3, 13,
            // 3, 5 make 29 pixels for 7 modules: the pair 3 + 13 gives 224, within 203 to 319 for
            // four to five modules, and 5 + 3 gives 112, within 87 to 145 for two.
            const int halfModules = 2 * modules_ * (center_[i] + center_[i + 1]);
            if (halfModules < (2 * min - 1) * pixels_ || halfModules >= (2 * max + 1) * pixels_)
                return false;
        }
        return true;
    }

    bool pairsAreEven(int first, int last) const { return pairsMeasure(first, last, 2, 2); }

private:
    const int* center_;
    int pixels_;
    int modules_;
};

/** How many runs on each side of the centre the widest of the patterns has. */
int reachOf(RunPatterns patterns)
{
    // Goes from the widest pattern down, so the first one found settles the reach of a set.
    if (patterns & kElevenRuns)
        return kElevenRunSpan.reach;
    if (patterns & kNineRuns)
        return kNineRunSpan.reach;
    return patterns & kSevenRuns ? kSevenRunSpan.reach : kFinderRunSpan.reach;
}

} // namespace

RunMatch TQB_finderBufferQuickCheckNew(std::span<const int> runs, int center, RunPatterns wanted)
{
    constexpr float kMaxCenterModules = 2.5f;

    // The runs available on the shorter side. A pattern that needs more is skipped, which keeps
    // its window inside the list.
    const int reach = std::min(center, static_cast<int>(runs.size()) - 1 - center);
    const auto isTested = [&](RunPatterns pattern) { return (wanted & pattern) && reach >= reachOf(pattern); };
    const int* middle = runs.data() + center;

    // Where several patterns match, the later one gives the module size.
    RunMatch match;
    const auto note = [&](RunPatterns pattern, const Window& window, bool matches) {
        if (matches)
            match = {match.patterns | pattern, window.moduleSize()};
    };
    if (isTested(kElevenRuns)) {
        const Window window(middle, kElevenRunSpan);
        note(kElevenRuns, window, window.pairsAreEven(-5, 4));
    }
    if (isTested(kSevenRuns)) {
        const Window window(middle, kSevenRunSpan);
        // Set whether or not the seven runs match, so a result can carry a size without a pattern.
        // Callers must look at the patterns first.
        match.moduleSize = window.moduleSize();
        note(kSevenRuns, window, window.pairsAreEven(-3, 2));
    }
    if (isTested(kNineRuns)) {
        Window window(middle, kNineRunSpan);
        // Seven runs remain for the seven modules. The run after the centre is still tested below,
        // paired with the one that follows it.
        window.leaveOut(0);
        window.leaveOut(1);
        note(kNineRuns, window,
             window.pairsAreEven(-4, -2) && window.pairsAreEven(1, 3) &&
                 static_cast<float>(*middle) <= kMaxCenterModules * window.moduleSize());
    }
    if (isTested(kFinderRuns)) {
        const Window window(middle, kFinderRunSpan);
        note(kFinderRuns, window,
             window.pairsMeasure(-1, 0, 4, 5) && window.pairsAreEven(-2, -2) && window.pairsAreEven(1, 1));
    }
    return match;
}

ColumnMatch TQB_confirmVerticalBufferNew(const GrayView& image, PointI hit, RunMatch row, int threshold)
{
    constexpr float kMaxSizeRatio = 2;
    constexpr float kMaxRunModules = 5.5f; // no pattern has a longer one, so the walk along a bar can end there

    const int reach = reachOf(row.patterns);
    // With a module size of 3 pixels, a walk ends in a run of 34.
    const int maxRun = toInt(kMaxSizeRatio * kMaxRunModules * row.moduleSize) + 1;
    const bool lightCenter = image(hit.x, hit.y) > threshold;
    const auto walk = [&](int direction) {
        std::array<int, kMaxReach + 1> runs{};
        int ring = 0;
        for (int y = hit.y; y >= 0 && y < image.height() && runs[ring] < maxRun; y += direction) {
            const bool likeCenter = (image(hit.x, y) > threshold) == lightCenter;
            // The ring advances only when the colour no longer suits it. Runs that the walk never
            // reaches, beyond the image's edge or a long bar, stay zero.
            if (likeCenter != (ring % 2 == 0) && ++ring > reach)
                break;
            ++runs[ring];
        }
        return runs;
    };
    const auto above = walk(-1);
    const auto below = walk(1);

    std::array<int, 2 * kMaxReach + 1> column{};
    std::ranges::reverse_copy(above, column.begin());
    std::ranges::copy(below, column.begin() + kMaxReach);
    // The copy from below has overwritten the centre run from above. Both walks counted the hit
    // pixel, so one is taken off.
    column[kMaxReach] += above[0] - 1;

    const RunMatch match = TQB_finderBufferQuickCheckNew(column, kMaxReach, row.patterns);
    // The size is compared only after a match. A row module of 3 pixels accepts 1.5 to 6 in the
    // column.
    if (match.patterns == 0 || sizeRatio(row.moduleSize, match.moduleSize) > kMaxSizeRatio)
        return {};
    // With 4 pixels counted upwards and 6 downwards from 100, the run covers 97 to 105 and its
    // middle is 101.
    return {match.patterns, static_cast<float>(hit.y) + static_cast<float>(below[0] - above[0]) / 2};
}

std::optional<TQPointF> TQB_findBetterCenter(const GrayView& image, TQPointF start, int radius, int threshold)
{
    constexpr int kRounds = 2;

    const PointI first = toPointI(start);
    const RectI window = intersection({first.x - radius + 1, first.y - radius + 1, 2 * radius - 1, 2 * radius - 1},
                                      {2, 2, image.width() - 4, image.height() - 4});
    if (!window.contains(first))
        return std::nullopt;

    const bool dark = image(first.x, first.y) < threshold;
    const auto lastOfPatch = [&](PointI p, PointI step) -> std::optional<PointI> {
        for (PointI next = p + step; window.contains(next); p = next, next = p + step) {
            if ((image(next.x, next.y) < threshold) != dark)
                return p;
        }
        // The window ended before the colour changed, so the patch's extent is unknown.
        return std::nullopt;
    };

    TQPointF center = start;
    // The first horizontal line runs through the start, which may lie off the middle. The second
    // round measures again through the point found so far.
    for (int round = 0; round < kRounds; ++round) {
        for (const PointI axis : {PointI{1, 0}, PointI{0, 1}}) {
            const auto low = lastOfPatch(toPointI(center), axis * -1);
            const auto high = lastOfPatch(toPointI(center), axis);
            if (!low || !high)
                return std::nullopt;
            // A pixel reaches to the next coordinate, hence the added axis: pixels 10 to 16 have
            // their middle at 13.5. Only the coordinate along the walk is taken over, as the other
            // was cut to a whole pixel.
            const TQPointF middle = toPointF(*low + *high + axis) / 2;
            center = axis.x != 0 ? TQPointF{middle.x, center.y} : TQPointF{center.x, middle.y};
        }
    }
    return center;
}

} // namespace skaldo
