#include "engine/oned/quiet_zones.h"

#include "engine/image/pixel.h"
#include "engine/oned/line_samples.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

namespace skaldo {
namespace {

constexpr float kStep = 0.5f; // pixels
/** Along the whole line, to measure the bars. */
constexpr float kSurveyStep = 1; // pixels
/**
 * The gradients that count for the direction of the bars: those within 45 degrees of the line. Where the line runs
 * close to the top or the bottom of the bars, that edge would pull the direction round.
 */
constexpr float kMinGradientShare = 0.7f;
/**
 * The margin is looked at from inside the outermost bar, where the line crossed it, so that a height where the bar
 * ends is told apart. Even where the line clips a corner of the bar, the middle of its crossing lies inside. The
 * edges of a line may lie a sample off, as a smoothing shifts them.
 */
constexpr float kBarDepth = 0.5f; // narrow bars along the line
constexpr float kEdgeSlack = 1;   // pixels
/** How far beyond the edge that the line found the bar may still go on across the bars. */
constexpr float kMaxEdgeOffset = 1; // narrow modules
/** How far inwards the outermost bar may go on: it may be wide. */
constexpr float kMaxBarWidth = 4; // narrow modules
/** Of the width that the line found, as bars and spaces measured at different levels differ. */
constexpr float kMinSpaceShare = 0.5f;
/** The heights at which the margin is looked at: where the line met the bar, and on either side of it. */
constexpr std::array kHeights{0.0f, 2.0f, -2.0f}; // narrow modules
/**
 * Print is darker than the margin a module before it by this share of the symbol's contrast. The margin itself can be
 * far from the grey of the symbol's spaces: evening out the lighting takes a wide light area to mid grey.
 */
constexpr float kMinPrintContrast = 1.0f / 3;
/** Narrower elements across the bars are noise. */
constexpr float kMinElementWidth = 1.0f / 3; // narrow modules
/** Along a bar, light no longer than this is noise. */
constexpr float kMinGap = 1; // pixels
/** The directions tried for a bar's own, and how far along it each is followed. */
constexpr int kBarDirections = 60;
constexpr float kMaxBarRun = 8; // narrow modules
/** The largest dot that passes for light where that is asked, across the bars and along them. */
constexpr float kMaxDotSize = 1.25f; // narrow modules
/** How far above the threshold, in the symbol's contrast, a faint outermost bar may be and still be followed. */
constexpr float kMaxFaintBarShare = 0.25f;

/** How the grey of the picture is read: the frame of one pixel may be read as it is, or as light. */
using PixelReader = float (*)(const GrayView&, TQPointF);

/**
 * As the lines sample the picture, to the very edge of its outermost pixels, and light beyond. A symbol cropped tight
 * has its outermost bar there, which the lines read it by.
 */
float greyToTheEdge(const GrayView& image, TQPointF p)
{
    return isOnPicture(image, p) ? greyOnPicture(image, p) : kWhite;
}

/** Light on the frame of one pixel as well, where the outer widths find their picture's edge. */
float greyWithinFrame(const GrayView& image, TQPointF p)
{
    return G_getPixel_f(image, p);
}

struct Bars {
    PixelReader grey;
    /** Across the bars, from the start of the read towards its end. */
    TQPointF normal;
    /** Along the bars. */
    TQPointF along;
    /** Between the grey of the bars and that of the spaces. */
    float threshold;
    float contrast;
};

std::optional<Bars> measureBars(const GrayView& image, const Segment& extent, PixelReader grey)
{
    const float reach = extent.length();
    if (!(reach >= 1))
        return std::nullopt;
    const TQPointF direction = (extent.end - extent.start) / reach;
    const auto pointAt = [&](float t) { return extent.start + direction * t; };

    // The main axis of the structure tensor of the gradients is the bars' normal.
    double xx = 0;
    double xy = 0;
    double yy = 0;
    double sum = 0;
    int count = 0;
    for (float t = 0; t <= reach; t += kSurveyStep, ++count) {
        const TQPointF p = pointAt(t);
        const TQPointF gradient{grey(image, {p.x + 1, p.y}) - grey(image, {p.x - 1, p.y}),
                                grey(image, {p.x, p.y + 1}) - grey(image, {p.x, p.y - 1})};
        if (std::abs(dot(gradient, direction)) >= kMinGradientShare * length(gradient)) {
            xx += gradient.x * gradient.x;
            xy += gradient.x * gradient.y;
            yy += gradient.y * gradient.y;
        }
        sum += grey(image, p);
    }
    if (xx + yy <= 0)
        return std::nullopt;
    TQPointF normal = unitVector(static_cast<float>(0.5 * std::atan2(2 * xy, xx - yy)));
    if (dot(normal, direction) < 0)
        normal = -normal;

    // Halfway between the mean grey of the bars and that of the spaces.
    const double mean = sum / count;
    double dark = 0;
    double light = 0;
    int darkCount = 0;
    for (float t = 0; t <= reach; t += kSurveyStep) {
        const float value = grey(image, pointAt(t));
        if (value < mean) {
            dark += value;
            ++darkCount;
        } else {
            light += value;
        }
    }
    if (darkCount == 0 || darkCount == count)
        return std::nullopt;
    dark /= darkCount;
    light /= count - darkCount;
    return Bars{grey, normal, perpendicular(normal), static_cast<float>((dark + light) / 2),
                static_cast<float>(light - dark)};
}

enum class Margin { Light, Dark, BeyondTheBar };

/** Walks across the bars from a point inside the outermost one. */
class MarginWalk {
public:
    MarginWalk(const GrayView& image, const Bars& bars, TQPointF inBar, TQPointF outward, float module,
               bool judgesFaintBar)
        : image_(image), bars_(bars), inBar_(inBar), outward_(outward), module_(module), threshold_(bars.threshold)
    {
        // A narrow bar of a small blurred symbol is nowhere darker than halfway between the line's bars and spaces, yet
        // still darker than its margin: told apart from that by a threshold of its own, it is followed along and
        // beyond as any other.
        const float grey = greyAt(inBar);
        const float light = bars.threshold + bars.contrast / 2;
        if (judgesFaintBar && grey >= bars.threshold && grey < bars.threshold + kMaxFaintBarShare * bars.contrast)
            threshold_ = (grey + light) / 2;
    }

    /**
     * What lies beyond the bar for `width` pixels, `offset` pixels along it from where the line met it. Dark also when
     * the space inside the bar is not `space` pixels wide.
     */
    Margin at(float offset, float width, float space, bool passesDots) const
    {
        // The bar must go on from the line to this height. Where the line only clipped its end, it begins a little
        // further on.
        const float sign = offset < 0 ? -1.0f : 1.0f;
        bool reached = false;
        for (float s = 0; s <= std::abs(offset); s += kStep) {
            const bool dark = isDark(greyAt(inBar_ + bars_.along * (sign * s)));
            if ((reached && !dark) || (!reached && !dark && s > module_))
                return Margin::BeyondTheBar;
            reached = reached || dark;
        }
        if (!reached)
            return Margin::BeyondTheBar;

        const TQPointF from = inBar_ + bars_.along * offset;
        if (space > 0 &&
            lightAfterBar(from, -outward_, kMaxBarWidth * module_, kMinSpaceShare * space) < kMinSpaceShare * space)
            return Margin::Dark;

        const auto greyAcross = [&](float t) { return greyAt(from + outward_ * t); };
        float t = 0;
        for (const float limit = (kBarDepth + kMaxEdgeOffset) * module_ + kEdgeSlack; isDark(greyAcross(t));
             t += kStep) {
            if (t > limit)
                return Margin::Dark;
        }

        // The lightest grey within a module before each sample.
        const int window = std::max(static_cast<int>(module_ / kStep), 1);
        std::deque<float> margin;
        for (const float end = t + width; t <= end; t += kStep) {
            const float grey = greyAcross(t);
            if (!margin.empty() && grey < *std::ranges::max_element(margin) - kMinPrintContrast * bars_.contrast) {
                const float light = *std::ranges::max_element(margin);
                const auto beyond = passesDots ? endOfDot(from, t, light) : std::nullopt;
                if (!beyond)
                    return Margin::Dark;
                t = *beyond;
                margin.clear();
                continue;
            }
            margin.push_back(grey);
            if (static_cast<int>(margin.size()) > window)
                margin.pop_front();
        }
        return Margin::Light;
    }

    /**
     * Pixels along the bar from where the line met it to halfway between its ends, each followed for as far as a bar
     * may run, or 0 where the bar is not dark there.
     */
    float toHalfway() const
    {
        if (!isDark(greyAt(inBar_)))
            return 0;
        const float limit = kMaxBarRun * module_;
        std::array<float, 2> ends{};
        for (std::size_t side = 0; side < ends.size(); ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            float& s = ends[side];
            while (s < limit && isDark(greyAt(inBar_ + bars_.along * (sign * (s + kStep)))))
                s += kStep;
        }
        return (ends[1] - ends[0]) / 2;
    }

private:
    /**
     * Where print that begins `t` pixels across the margin from `from` ends, if it is a dot: it ends within a module
     * or so across the bars, and along them to either side of its middle.
     */
    std::optional<float> endOfDot(TQPointF from, float t, float light) const
    {
        const float size = kMaxDotSize * module_ + kEdgeSlack;
        const auto isPrint = [&](TQPointF p) { return greyAt(p) < light - kMinPrintContrast * bars_.contrast; };
        float end = t;
        while (isPrint(from + outward_ * end)) {
            end += kStep;
            if (end - t > size)
                return std::nullopt;
        }
        // Along the bars, not averaged along them: the dots of a line may lie only a pixel apart.
        const TQPointF middle = from + outward_ * ((t + end) / 2);
        const auto isPrintHere = [&](TQPointF p) {
            return bars_.grey(image_, p) < light - kMinPrintContrast * bars_.contrast;
        };
        for (const float sign : {-1.0f, 1.0f}) {
            for (float s = 0; isPrintHere(middle + bars_.along * (sign * s)); s += kStep) {
                if (s > size)
                    return std::nullopt;
            }
        }
        return end;
    }

    /** How far it stays light, up to `enough`, after leaving the bar within `barWidth` pixels. */
    float lightAfterBar(TQPointF from, TQPointF direction, float barWidth, float enough) const
    {
        float t = 0;
        while (isDark(greyAt(from + direction * t))) {
            t += kStep;
            if (t > barWidth + kEdgeSlack)
                return 0;
        }
        const float start = t;
        while (t - start < enough && !isDark(greyAt(from + direction * t)))
            t += kStep;
        return t - start;
    }

    /** Averaged over a pixel to either side along the bars, against noise. */
    float greyAt(TQPointF p) const
    {
        return (bars_.grey(image_, p - bars_.along) + bars_.grey(image_, p) + bars_.grey(image_, p + bars_.along)) / 3;
    }

    bool isDark(float grey) const { return grey < threshold_; }

    const GrayView& image_;
    const Bars& bars_;
    TQPointF inBar_;
    TQPointF outward_;
    float module_;
    float threshold_;
};

/** Light at every height where the bar goes on, and there is one, unless a faint bar passes. */
bool isQuiet(const MarginWalk& walk, float width, float space, float module, const QuietZones& needed)
{
    if (width <= 0)
        return true;
    bool inBars = false;
    const auto isDarkAt = [&](float offset) {
        const Margin margin = walk.at(offset, width, space, needed.passesDots);
        inBars = inBars || margin == Margin::Light;
        return margin == Margin::Dark;
    };
    if (std::ranges::any_of(kHeights, [&](float height) { return isDarkAt(height * module); }) ||
        (needed.atBarHalfway && isDarkAt(walk.toHalfway())))
        return false;
    return inBars || needed.passesFaintBar;
}

/** Where a read's line met its first or its last bar: pixels across the bars a narrow module, and a point in the bar.
 */
struct BarContact {
    float module;
    TQPointF inBar;
};

BarContact contactAt(const GrayView& image, const Bars& bars, const ONEDLineResult& read, bool atStart,
                     bool fromBarMiddle)
{
    const TQPointF direction = normalized(read.extent.end - read.extent.start);
    const float bar = std::max(read.code.moduleSizeX, 1.0f);
    const float module = bar * dot(bars.normal, direction);
    const TQPointF centre =
        atStart ? read.extent.start + direction * (kBarDepth * bar) : read.extent.end - direction * (kBarDepth * bar);
    TQPointF darkest = centre;
    for (float t = -kEdgeSlack; t <= kEdgeSlack; t += kStep / 2) {
        const TQPointF p = centre + direction * t;
        if (bars.grey(image, p) < bars.grey(image, darkest))
            darkest = p;
    }
    if (!fromBarMiddle)
        return {module, darkest};
    // Across the bars, within half a module of a point on the bar's edge, lies its middle.
    const TQPointF onLine = darkest;
    for (float t = -module / 2; t <= module / 2; t += kStep / 2) {
        const TQPointF p = onLine + bars.normal * t;
        if (bars.grey(image, p) < bars.grey(image, darkest))
            darkest = p;
    }
    return {module, darkest};
}

/**
 * From the outer edge of the bar at `inBar`: the light outside it, up to a few modules or the picture's edge, and the
 * first three elements across the bars inwards, in modules. Nothing where one of those is wider than a digit's widest
 * element or too narrow to be more than noise, or the bar is not dark there.
 */
std::optional<OuterWidths> widthsInwards(const GrayView& image, const Bars& bars, TQPointF inBar, float module)
{
    constexpr float kStepAcross = kStep / 2;
    const float widest = kMaxBarWidth * module + kEdgeSlack;
    const auto greyAt = [&](float t) {
        const TQPointF p = inBar + bars.normal * t;
        return (G_getPixel_f(image, p - bars.along) + G_getPixel_f(image, p) + G_getPixel_f(image, p + bars.along)) / 3;
    };
    const auto isDark = [&](float t) { return greyAt(t) < bars.threshold; };
    // An edge lies where the grey crosses the threshold between two samples.
    const auto edgeBetween = [&](float from, float to) {
        const float a = greyAt(from);
        const float b = greyAt(to);
        return from + (to - from) * (bars.threshold - a) / (b - a);
    };

    if (!isDark(0))
        return std::nullopt;
    float t = 0;
    while (isDark(t - kStepAcross)) {
        t -= kStepAcross;
        if (-t > widest)
            return std::nullopt;
    }
    // The light outside ends at print, or at the picture's edge, beyond which nothing is known.
    const float outerEdge = edgeBetween(t, t - kStepAcross);
    float outside = t - kStepAcross;
    while (outerEdge - outside < widest && !isDark(outside) && isInterior(image, inBar + bars.normal * outside))
        outside -= kStepAcross;

    std::array<float, 3> elements{};
    float edge = outerEdge;
    bool dark = true;
    for (std::size_t found = 0; found < elements.size(); t += kStepAcross) {
        if (isDark(t + kStepAcross) != dark) {
            const float next = edgeBetween(t, t + kStepAcross);
            if (next - edge < kMinElementWidth * module)
                return std::nullopt;
            elements[found++] = (next - edge) / module;
            edge = next;
            dark = !dark;
        } else if (t - edge > widest) {
            return std::nullopt;
        }
    }
    const OuterWidths widths{std::min(outerEdge - outside, widest) / module,
                             !isInterior(image, inBar + bars.normal * outside), elements[0], elements[1], elements[2]};
    return widths;
}

} // namespace

bool hasQuietZonesAcross(const GrayView& image, const ONEDLineResult& read, const QuietZones& needed)
{
    const auto bars = measureBars(image, read.extent, greyToTheEdge);
    if (!bars)
        return false;

    const float cosine = dot(bars->normal, normalized(read.extent.end - read.extent.start));
    const BarContact first = contactAt(image, *bars, read, true, needed.fromBarMiddle);
    const BarContact last = contactAt(image, *bars, read, false, needed.fromBarMiddle);
    const bool judgesFaintBar = needed.followsFaintBar && !needed.passesFaintBar;
    return isQuiet(MarginWalk(image, *bars, first.inBar, -bars->normal, first.module, judgesFaintBar),
                   needed.leading * cosine, needed.leadingSpace * cosine, first.module, needed) &&
           isQuiet(MarginWalk(image, *bars, last.inBar, bars->normal, last.module, judgesFaintBar),
                   needed.trailing * cosine, needed.trailingSpace * cosine, last.module, needed);
}

std::optional<TQPointF> alongTheBars(const GrayView& image, const Segment& extent)
{
    const auto bars = measureBars(image, extent, greyToTheEdge);
    return bars ? std::optional(bars->along) : std::nullopt;
}

std::vector<OuterWidths> outerWidthsAcross(const GrayView& image, const ONEDLineResult& read)
{
    const auto bars = measureBars(image, read.extent, greyWithinFrame);
    if (!bars)
        return {};
    const BarContact first = contactAt(image, *bars, read, true, false);
    std::vector<OuterWidths> found;
    for (const float height : kHeights) {
        if (const auto widths =
                widthsInwards(image, *bars, first.inBar + bars->along * (height * first.module), first.module))
            found.push_back(*widths);
    }
    return found;
}

std::optional<OuterWidths> outerWidthsPastBarsEnd(const GrayView& image, const ONEDLineResult& read, float nearEnd,
                                                  float depth)
{
    const auto measured = measureBars(image, read.extent, greyWithinFrame);
    if (!measured)
        return std::nullopt;
    BarContact first = contactAt(image, *measured, read, true, true);
    const auto isDark = [&](TQPointF p) { return G_getPixel_f(image, p) < measured->threshold; };
    // A line that clips only the corner of the bar passes where blur has lightened it; the bar is darker a little off
    // the line, nearer than the next bar.
    const float radius = std::max(read.code.moduleSizeX / 2, kEdgeSlack);
    const TQPointF centre = first.inBar;
    for (float dy = -radius; dy <= radius && !isDark(centre); dy += kStep / 2) {
        for (float dx = -radius; dx <= radius; dx += kStep / 2) {
            const TQPointF p = centre + TQPointF{dx, dy};
            if (dx * dx + dy * dy <= radius * radius && G_getPixel_f(image, p) < G_getPixel_f(image, first.inBar))
                first.inBar = p;
        }
    }
    if (!isDark(first.inBar))
        return std::nullopt;
    // How far the bar goes on from the point in that direction, up to `limit` pixels; a pixel of noise does not end
    // it, and beyond the picture's edge it may go on.
    const auto run = [&](TQPointF direction, float limit) {
        float last = 0;
        for (float s = kStep; s <= limit; s += kStep) {
            const TQPointF p = first.inBar + direction * s;
            if (!isInterior(image, p))
                return limit;
            if (isDark(p))
                last = s;
            else if (s - last >= kMinGap)
                return last;
        }
        return limit;
    };
    // A line that runs close to the ends of the bars turns the direction measured along it, and the bar's own is that
    // of the longest dark run through the point.
    const float reach = kMaxBarRun * first.module;
    TQPointF along = measured->along;
    float longest = 0;
    for (int step = 0; step < kBarDirections; ++step) {
        const TQPointF direction = unitVector(static_cast<float>(step) * kPi / kBarDirections);
        const float length = run(direction, reach) + run(-direction, reach);
        if (length > longest) {
            longest = length;
            along = direction;
        }
    }
    Bars bars = *measured;
    bars.normal = perpendicular(along);
    const TQPointF direction = normalized(read.extent.end - read.extent.start);
    if (dot(bars.normal, direction) < 0)
        bars.normal = -bars.normal;
    const float across = std::max(read.code.moduleSizeX, 1.0f) * dot(bars.normal, direction);
    const float back = run(-along, reach);
    const float on = run(along, reach);
    if (std::min(back, on) >= nearEnd * across || std::max(back, on) < depth * across)
        return std::nullopt;
    bars.along = back < on ? along : -along;
    return widthsInwards(image, bars, first.inBar + bars.along * (depth * across), across);
}

} // namespace skaldo
