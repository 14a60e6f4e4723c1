#include "engine/postal/bar_row.h"

#include "engine/image/pixel.h"

#include <algorithm>
#include <array>

namespace skaldo::postal {
namespace {

constexpr int kMinEvenElements = 11;
constexpr int kMaxRuns = 177;
/** Pixels. Anything wider lies outside the symbol, unless its bars are printed larger. */
constexpr float kMaxRunLength = 10;
/**
 * Of the mean element that the line measured. Bars and spaces are equally wide, and the narrowest quiet zone is three
 * of them: a run this long is no longer a bar or a space, even where ink spread widens the bars.
 */
constexpr float kMaxRunElements = 1.5f;
constexpr int kMaxGrowth = 2;

constexpr float kTurnStep = 0.02f; // radians
/** To either side: as far as a line can be off and still cross enough bars for a start. */
constexpr int kMaxTurnSteps = 16;

struct Stretch {
    int first = 0;
    int count = 0;
};

/** From bar to bar, the longest stretch in which no element is twice as wide as a neighbour of its colour. */
Stretch findEvenStretch(const Elements& elements)
{
    Stretch best;
    int first = 1;
    for (int i = first; i + 2 < elements.size(); ++i) {
        if (elements[i + 2] < kMaxGrowth * elements[i] && elements[i] < kMaxGrowth * elements[i + 2])
            continue;
        if (i + 2 - first > best.count)
            best = {first, i + 2 - first};
        first = i + 1;
    }
    if (best.count > 0 && elements.isSpace(best.first))
        best = {best.first + 1, best.count - 1};
    if (best.count % 2 == 0)
        --best.count;
    return best;
}

/** A line's threshold refers to values that were stretched from black to white, which the image's are not. */
int grayLevelOf(int threshold, const Elements& elements, Stretch stretch, const GrayView& image)
{
    int darkest = kWhite;
    int lightest = kBlack;
    for (int i = stretch.first; i < stretch.first + stretch.count; ++i) {
        const int value = G_imageGetF(image, midpoint(elements.edge(i), elements.edge(i + 1)));
        darkest = std::min(darkest, value);
        lightest = std::max(lightest, value);
    }
    return darkest + (lightest - darkest) * threshold / kWhite;
}

/** The changes between dark and light on one side of a point, as distances from it. */
struct Transitions {
    std::array<float, kMaxRuns + 2> distances;
    int count = 0;
};

/** Stops before a run that is too long for the symbol, or much longer than the one before. */
Transitions walk(const Print& print, TQPointF from, TQPointF direction, float step, float maxRunLength,
                 float lengthBehind)
{
    const auto isLight = [&](float distance) { return print.isLight(from + direction * distance); };

    Transitions found;
    bool light = isLight(0);
    float runStart = -lengthBehind;
    float previousLength = maxRunLength;
    for (int i = 1; found.count < std::ssize(found.distances); ++i) {
        const float distance = step * static_cast<float>(i);
        const float length = distance - runStart;
        if (length > maxRunLength || length > kMaxGrowth * previousLength)
            break;
        if (isLight(distance) == light)
            continue;

        // How long the first run is remains unknown until its other end has been found.
        if (found.count > 0 || lengthBehind > 0)
            previousLength = length;
        found.distances[found.count++] = distance - step / 2;
        runStart = distance;
        light = !light;
    }
    return found;
}

/** The runs to both sides of a point. */
struct Runs {
    Transitions forward;
    Transitions backward;

    /** 0 unless they end in the colour that they begin with. */
    int count() const
    {
        const int total = forward.count + backward.count - 1;
        return forward.count > 0 && total % 2 == 1 ? total : 0;
    }

    /** Counted from the forward end; the distance is negative behind the point. */
    float edge(int index) const
    {
        return index < forward.count ? forward.distances[forward.count - 1 - index]
                                     : -backward.distances[index - forward.count];
    }
};

Runs expandLineFromCenter(const BarRow& row, float angle, float step)
{
    const TQPointF direction = unitVector(angle);
    Runs runs{walk(row.print, row.center, direction, step, row.maxRunLength, 0), {}};
    if (runs.forward.count > 0) {
        const float lengthBehind = runs.forward.distances[0] - step / 2;
        runs.backward = walk(row.print, row.center, -direction, step, row.maxRunLength, lengthBehind);
    }
    return runs;
}

/** The range of angles at which a line crosses the most runs. */
struct Plateau {
    float from;
    float to;
    int runCount;
};

/** Turns the line one way for as long as it crosses no fewer runs. */
Plateau climb(const BarRow& row, float turn)
{
    Plateau plateau{row.angle, row.angle, row.runCount};
    for (int i = 1; i <= kMaxTurnSteps && plateau.runCount <= kMaxRuns; ++i) {
        const float angle = row.angle + turn * static_cast<float>(i);
        const int count = expandLineFromCenter(row, angle, 1).count();
        if (count < plateau.runCount)
            break;
        plateau = {count > plateau.runCount ? angle : plateau.from, angle, count};
    }
    return plateau;
}

/**
 * A row that a blot or a missing bar has cut short may well pass for a shorter symbol. Dark print may begin right
 * after the quiet zone, which is less than two pitches wide in Royal Mail: there, only a bar with light behind it
 * tells of more bars.
 */
bool goesOnBeyond(std::span<const TQPointF> centers, const Print& print)
{
    const TQPointF pitch = (centers.back() - centers.front()) / static_cast<float>(centers.size() - 1);
    const auto isDark = [&](TQPointF p) { return G_getPixel_f(print.image, p) < static_cast<float>(print.threshold); };
    const auto hasBarBeyond = [&](TQPointF center, TQPointF outward) {
        return isDark(center + outward) || (isDark(center + outward * 2) && !isDark(center + outward * 2.5f));
    };
    return hasBarBeyond(centers.front(), -pitch) || hasBarBeyond(centers.back(), pitch);
}

/**
 * Whether the stretch's bars and spaces keep their colour a quarter of their width to either side of the line, as
 * bars do that the line crosses, and stripes that it runs along at a slant do not: their runs along the line are
 * long only because the line follows them.
 */
bool standsAcross(const Print& print, const Elements& elements, Stretch stretch, TQPointF along)
{
    const TQPointF across = perpendicular(along);
    int holding = 0;
    for (int i = stretch.first; i < stretch.first + stretch.count; ++i) {
        const TQPointF middle = midpoint(elements.edge(i), elements.edge(i + 1));
        const TQPointF offset = across * (distanceF(elements.edge(i), elements.edge(i + 1)) / 4);
        const bool light = print.isLight(middle);
        holding += print.isLight(middle + offset) == light && print.isLight(middle - offset) == light;
    }
    return 4 * holding >= 3 * stretch.count;
}

} // namespace

std::optional<BarRow> findBarRow(const Elements& elements, int threshold, const GrayView& image)
{
    const Stretch stretch = findEvenStretch(elements);
    if (stretch.count < kMinEvenElements)
        return std::nullopt;

    const Segment extent{elements.edge(stretch.first), elements.edge(stretch.first + stretch.count)};
    const Print print{image, grayLevelOf(threshold, elements, stretch, image)};
    const float meanElement = extent.length() / static_cast<float>(stretch.count);
    const float scaledRunLength = kMaxRunElements * meanElement;
    const bool isLarge = scaledRunLength > kMaxRunLength &&
                         standsAcross(print, elements, stretch, normalized(extent.end - extent.start));
    BarRow row{print, extent.middle(), angleOf(extent.start - extent.end), stretch.count,
               isLarge ? scaledRunLength : kMaxRunLength};
    row.runCount = std::max(row.runCount, expandLineFromCenter(row, row.angle, 1).count());

    const Plateau down = climb(row, -kTurnStep);
    const Plateau up = climb(row, kTurnStep);
    const Plateau best = down.runCount == row.runCount && up.runCount == row.runCount
                             ? Plateau{down.to, up.to, row.runCount}
                             : std::ranges::max(down, up, {}, &Plateau::runCount);
    if (best.runCount > kMaxRuns)
        return std::nullopt;
    return BarRow{print, row.center, (best.from + best.to) / 2, best.runCount, row.maxRunLength};
}

std::vector<TQPointF> findBarCenters(const BarRow& row, float step)
{
    const Runs runs = expandLineFromCenter(row, row.angle, step);
    if (runs.count() != row.runCount)
        return {};

    const TQPointF direction = unitVector(row.angle);
    std::vector<TQPointF> centers;
    for (int run = 0; run < row.runCount; run += 2)
        centers.push_back(row.center + direction * (runs.edge(run) + runs.edge(run + 1)) / 2);
    if (goesOnBeyond(centers, row.print))
        return {};
    return centers;
}

} // namespace skaldo::postal
