/*
 * Finds finder patterns by scanning rows for dark and light runs in the proportions of a finder. A
 * candidate is confirmed along its column, then along the row through its centre, then at many
 * angles, and is either counted as another sighting of a known finder or added as a new one.
 * RowScan keeps the list and adapts the distance between rows as finders turn up. findFinders
 * passes the list on to be cut to three and ordered, and calculateModuleSize can then measure
 * those three along the symbol's edges.
 */
#include "engine/qr/row_scan.h"

#include "engine/finder/qr_cross_check.h"
#include "engine/finder/ratio.h"
#include "engine/qr/finder_pattern.h"
#include "engine/qr/version.h"

#include <algorithm>
#include <numeric>

namespace skaldo::qr {
namespace {

using Sightings = std::vector<SightedFinder>;

int totalOf(const FinderRuns& runs)
{
    return std::reduce(runs.begin(), runs.end());
}

/** Whether every run is between a quarter of a module and four modules long. */
bool getStatesQualityFast(const FinderRuns& runs)
{
    constexpr int kFactor = 4;

    // Fewer than seven pixels in total give a unit of 0 and fail. An empty run fails too, as four
    // times 0 is below any unit, so windows that are not yet full end here.
    const int unit = totalOf(runs) / kFinderSize;
    return unit > 0 && std::ranges::max(runs) <= kFactor * unit && kFactor * std::ranges::min(runs) >= unit;
}

bool foundPatternCrossFinders(const FinderRuns& runs)
{
    constexpr float kMaxQuality = 6;
    return getStatesQuality(runs) <= kMaxQuality;
}

/** The middle of the centre run, when the runs end just before the given pixel. */
float centerFromEnd(const FinderRuns& runs, int end)
{
    // The end is exclusive and a pixel's middle lies at its whole coordinate, hence the added 1.
    // Runs 2, 2, 6, 2, 2 that end before pixel 14 have their centre run on pixels 4 to 9, and 14 -
    // 2 - 2 - 3.5 gives 6.5.
    return static_cast<float>(end - runs[4] - runs[3]) - static_cast<float>(runs[kFinderCenterRun] + 1) / 2;
}

struct CrossSection {
    int total;
    /** The column or the row. */
    float center;
};

/** Measures the finder around a pixel, along a row or a column. The image's edge may cut only the outer ring. */
std::optional<CrossSection> crossCheck(const QRImage& image, PointI start, PointI axis, int maxRing)
{
    FinderRuns runs{};
    PointI p = start;
    for (const int side : {-1, 1}) {
        // The centre run is gathered from both sides, so the second side starts one pixel on and
        // the start is not counted twice.
        p = side < 0 ? start : start + axis;
        for (int ring = 0; ring <= 2; ++ring) {
            int& run = runs[kFinderCenterRun + side * ring];
            for (; image.pixels.contains(p.x, p.y) && QRimageGet(image, p) == (ring != 1); p = p + axis * side)
                ++run;
            // The centre run has no limit here. An outer ring cut by the image's edge passes if a
            // pixel of it is left, but a cut further in leaves it empty and fails.
            if (ring > 0 && (run == 0 || run > maxRing))
                return std::nullopt;
        }
    }
    if (!foundPatternCrossFinders(runs))
        return std::nullopt;
    // The positive side was walked last, so p now lies just past the final run, as centerFromEnd
    // requires.
    return CrossSection{totalOf(runs), centerFromEnd(runs, axis.x != 0 ? p.x : p.y)};
}

std::optional<float> crossCheckVertical(const QRImage& image, PointI start, const FinderRuns& rowRuns)
{
    constexpr float kMaxRatio = 3;

    const int reference = totalOf(rowRuns);
    // The row's centre run limits the rings, which should be about a third as long.
    const auto column = crossCheck(image, start, {0, 1}, rowRuns[2]);
    if (!column || column->total >= 2 * reference || sizeRatio(column->total, reference) > kMaxRatio)
        return std::nullopt;
    return column->center;
}

std::optional<float> crossCheckHorizontal(const QRImage& image, PointI start, const FinderRuns& rowRuns)
{
    const int reference = totalOf(rowRuns);
    const auto row = crossCheck(image, start, {1, 0}, rowRuns[2]);
    // The total must differ from the scanned row's by less than half: for 21 pixels, 11 to 31
    // pass.
    if (!row || 2 * std::abs(row->total - reference) >= reference)
        return std::nullopt;
    return row->center;
}

/** Checks runs that end just before the given pixel, and records the finder if they are one. */
bool handlePossibleCenterFinders(const QRImage& image, const FinderRuns& runs, PointI end, Sightings& finders)
{
    constexpr int kFewDirections = 8;
    constexpr int kManyDirections = 64;
    constexpr std::size_t kMaxFinders = 100;

    const int column = roundF(centerFromEnd(runs, end.x));
    // The scanned row may cross the finder off its middle, so the column gives the true height
    // first, and the row at that height then refines the horizontal position. The quick pass over
    // few angles spares most of the work of the thorough one when a candidate fails early.
    const auto y = crossCheckVertical(image, {column, end.y}, runs);
    const auto x = y ? crossCheckHorizontal(image, {column, roundF(*y)}, runs) : std::nullopt;
    if (!x || !crossCheckAngled(image, {*x, *y}, runs[kFinderCenterRun], kFewDirections) ||
        !crossCheckAngled(image, {*x, *y}, runs[kFinderCenterRun], kManyDirections))
        return false;

    const QRPattern seen{{*x, *y}, static_cast<float>(totalOf(runs)) / kFinderSize};
    const auto known = std::ranges::find_if(
        finders, [&](const QRPattern& pattern) { return aboutEquals(pattern, seen); }, &SightedFinder::pattern);
    // A known finder keeps the position and size of its first sighting. Once the list is full, a
    // new finder is confirmed to the caller but not stored.
    if (known != finders.end())
        ++known->sightings;
    else if (finders.size() < kMaxFinders)
        finders.push_back({seen});
    return true;
}

/** Whether there are three finders or more, of nearly one size. */
bool haveMultiplyConfirmedCenters(const Sightings& finders)
{
    constexpr float kMaxMeanDeviation = 0.05f;

    float sum = 0;
    for (const SightedFinder& finder : finders)
        sum += finder.pattern.moduleSize;
    float deviation = 0;
    for (const SightedFinder& finder : finders)
        deviation += std::abs(finder.pattern.moduleSize - sum / static_cast<float>(finders.size()));
    // Both sides are sums, so this compares the mean deviation with 5% of the mean size. Sizes 4,
    // 4 and 4.4 deviate by 0.53 in total, within the 0.62 allowed.
    return finders.size() >= 3 && deviation <= kMaxMeanDeviation * sum;
}

/** The rows below the first two finders that cannot hold the third. */
int findRowSkip(const Sightings& finders)
{
    // Needs two finders. If they are the top two and lie 100 columns and 20 rows apart, the third
    // is about 80 rows or more below the lower one, and half of that, 40, is skipped. A pair that
    // is more vertical than horizontal gives a negative result, which the caller ignores.
    const TQPointF gap = finders[0].pattern.center - finders[1].pattern.center;
    return toInt(std::abs(gap.x) - std::abs(gap.y)) / 2;
}

class RowScan {
public:
    RowScan(const QRImage& image, const RowScanOptions& options)
        : image_(image), stopAtThree_(options.stopAtThree), rowStep_(options.rowStep)
    {
        const int width = image.pixels.width();
        const int height = image.pixels.height();
        // The row step must be at least 1, or the scan would start above the image and never
        // advance. A step of 3 scans rows 2, 5, 8 and so on.
        area_ = options.centric ? RectI{width / 4, height / 4, width / 2, height / 2}
                                : RectI{0, rowStep_ - 1, width, height - rowStep_ + 1};
    }

    Sightings run()
    {
        for (int y = area_.top; y < area_.bottom() && !done_;)
            y = scanRow(y);
        return finders_;
    }

private:
    /** Answers the next row to scan. */
    int scanRow(int y)
    {
        constexpr int kRowStepNearFinders = 4;

        const auto row = image_.pixels.row(y);
        int x = area_.left;
        const auto takeRun = [&](bool dark) {
            const int start = x;
            while (x < area_.right() && image_.isDark(row[x]) == dark)
                ++x;
            return x - start;
        };

        for (FinderRuns runs{}; x < area_.right() && !done_;) {
            // The window moves on by a light and a dark run, so it begins and ends on dark. The
            // braces evaluate in order, which makes the light run be taken first; it is empty if
            // the row starts dark.
            runs = {runs[2], runs[3], runs[4], takeRun(false), takeRun(true)};
            if (!getStatesQualityFast(runs) || !foundPatternCrossFinders(runs) ||
                !handlePossibleCenterFinders(image_, runs, {x, y}, finders_))
                continue;

            // The new step also holds for the rows that follow. A finder that reaches the end of
            // the row sets it to the length of its first run instead.
            rowStep_ = x < area_.right() ? kRowStepNearFinders : runs[0];
            // The jump is considered once, at the first confirmation with two finders in the list.
            // Until then the scan cannot stop early.
            if (hasSkipped_) {
                done_ = stopAtThree_ && haveMultiplyConfirmedCenters(finders_);
            } else if (finders_.size() > 1) {
                hasSkipped_ = true;
                // Leaves the rest of this row unscanned. The centre run is taken off because the
                // current row may still be above the finder's middle.
                if (const int skip = findRowSkip(finders_) - runs[kFinderCenterRun]; skip > 0)
                    return y + skip;
            }
            // Clears the window so that the last runs of this finder do not become the first of
            // another.
            runs = {};
        }
        return y + rowStep_;
    }

    QRImage image_;
    bool stopAtThree_;
    int rowStep_;
    RectI area_;
    Sightings finders_;
    bool hasSkipped_ = false;
    bool done_ = false;
};

/** The width of the finder at one point, on the line to another. */
float sizeOfBlackWhiteBlackRunBothWays(const QRImage& image, TQPointF from, TQPointF to)
{
    // The second point is the first one mirrored in the centre, so the two half widths add up to
    // the full width.
    return sizeOfBlackWhiteBlackRun(image, from, to) + sizeOfBlackWhiteBlackRun(image, from, 2 * from - to);
}

float calculateModuleSizeOneWay(const QRImage& image, TQPointF a, TQPointF b)
{
    // Two finder widths span 14 modules: widths of 20 and 22 pixels give a module size of 3.
    return (sizeOfBlackWhiteBlackRunBothWays(image, a, b) + sizeOfBlackWhiteBlackRunBothWays(image, b, a)) /
           (2 * kFinderSize);
}

} // namespace

Sightings findPossibleFinders(const QRImage& image, const RowScanOptions& options)
{
    return RowScan(image, options).run();
}

std::optional<Finders> findFinders(const QRImage& image, const RowScanOptions& options)
{
    const auto best = selectBestPatterns(findPossibleFinders(image, options));
    if (!best)
        return std::nullopt;
    return orderBestPatterns(*best);
}

float calculateModuleSize(const QRImage& image, const Finders& finders)
{
    return (calculateModuleSizeOneWay(image, finders.topLeft.center, finders.topRight.center) +
            calculateModuleSizeOneWay(image, finders.topLeft.center, finders.bottomLeft.center)) /
           2;
}

} // namespace skaldo::qr
