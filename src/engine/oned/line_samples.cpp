#include "engine/oned/line_samples.h"

#include "engine/image/pixel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace skaldo {
namespace {

constexpr float kMinStep = 0.25f;
constexpr int kMinSamples = 3;
constexpr int kMaxSamples = 9997;
constexpr float kMinContrast = 30;
constexpr float kMinSwing = 5;

/** A range of t on the line origin + t * direction. */
struct Interval {
    float from;
    float to;
};

/** The area that the pixels of a rectangle in pixels cover. */
TQRectF pixelArea(const TQRectF& rect)
{
    return {rect.left - kPixelReach, rect.top - kPixelReach, rect.width, rect.height};
}

std::optional<Interval> clip(Interval range, TQPointF origin, TQPointF direction, const TQRectF& rect)
{
    const auto narrow = [&](float position, float change, float low, float high) {
        if (change == 0)
            return position >= low && position <= high;
        const float atLow = (low - position) / change;
        const float atHigh = (high - position) / change;
        range.from = std::max(range.from, change > 0 ? atLow : atHigh);
        range.to = std::min(range.to, change > 0 ? atHigh : atLow);
        return range.from <= range.to;
    };
    if (narrow(origin.x, direction.x, rect.left, rect.right()) &&
        narrow(origin.y, direction.y, rect.top, rect.bottom()))
        return range;
    return std::nullopt;
}

/** The part of the line that lies on the picture. */
std::optional<Segment> ONED_cropLine(const Segment& line, const GrayView& image)
{
    const TQRectF bounds = pixelArea({0, 0, static_cast<float>(image.width()), static_cast<float>(image.height())});
    if (image.width() < 2 || image.height() < 2 || !std::isfinite(line.length()))
        return std::nullopt;
    const auto inside = clip({0, 1}, line.start, line.end - line.start, bounds);
    if (!inside)
        return std::nullopt;

    // Rounding can leave the ends of a very long line outside.
    const auto pointAt = [&](float t) {
        const TQPointF p = lerp(line.start, line.end, t);
        return TQPointF{std::clamp(p.x, bounds.left, bounds.right()), std::clamp(p.y, bounds.top, bounds.bottom())};
    };
    return Segment{pointAt(inside->from), pointAt(inside->to)};
}

/**
 * The fraction of a step from the start of the cropped line to the first sample. A line that comes onto the picture
 * from beyond its edge takes its samples in step with the edge's pixels, as a line in the picture does with its own
 * start: a line laid along the rows then samples whole pixels rather than halfway between them, which would blur every
 * edge between a bar and a space by half a pixel more.
 */
float stepsToWholePixels(const Segment& line, const Segment& cropped, const GrayView& image, float step)
{
    const TQRectF centres = {0, 0, static_cast<float>(image.width() - 1), static_cast<float>(image.height() - 1)};
    const auto onCentres = clip({0, 1}, line.start, line.end - line.start, centres);
    if (!onCentres || onCentres->from <= 0)
        return 0;
    const float lead = distanceF(cropped.start, lerp(line.start, line.end, onCentres->from)) / step;
    return lead - std::floor(lead);
}

/** Whether four pixels lie around the point, as interpolate() needs. */
bool isInsideBorder(const GrayView& image, TQPointF p)
{
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(image.width() - 1) &&
           p.y < static_cast<float>(image.height() - 1);
}

/** Within half a pixel of the picture's edge, where the outermost pixels are read as they are. */
float interpolateAtBorder(const GrayView& image, TQPointF p)
{
    const float right = static_cast<float>(image.width() - 1);
    const float bottom = static_cast<float>(image.height() - 1);
    const float x = std::clamp(p.x, 0.0f, right);
    const float y = std::clamp(p.y, 0.0f, bottom);
    // The last column and row are read as the far side of the ones before them.
    const float column = std::min(std::floor(x), right - 1);
    const float row = std::min(std::floor(y), bottom - 1);
    const float across = x - column;
    const float down = y - row;
    const auto at = [&](float dx, float dy) {
        return static_cast<float>(image(static_cast<int>(column + dx), static_cast<int>(row + dy)));
    };
    const float top = at(0, 0) + across * (at(1, 0) - at(0, 0));
    const float lower = at(0, 1) + across * (at(1, 1) - at(0, 1));
    return top + down * (lower - top);
}

/**
 * As interpolate() on each sample of a run that lies inside the last column and row: the same arithmetic, in passes
 * over the run that the compiler does on several samples at once, so that only the reading of the pixels goes one by
 * one.
 */
template <int Run>
void interpolateRun(const GrayView& image, TQPointF origin, TQPointF displacement, int first, float* out)
{
    std::array<float, Run> x;
    std::array<float, Run> y;
    std::array<int, Run> column;
    std::array<int, Run> row;
    for (int k = 0; k < Run; ++k) {
        const TQPointF p = origin + displacement * static_cast<float>(first + k);
        x[k] = p.x;
        y[k] = p.y;
        column[k] = static_cast<int>(p.x);
        row[k] = static_cast<int>(p.y);
    }
    // Each pair of pixels side by side is read at once, the left one in the low byte.
    std::array<std::uint16_t, Run> upper;
    std::array<std::uint16_t, Run> lower;
    const std::uint8_t* const pixels = &image(0, 0);
    const std::ptrdiff_t stride = image.stride();
    for (int k = 0; k < Run; ++k) {
        const std::uint8_t* const left = pixels + row[k] * stride + column[k];
        upper[k] = static_cast<std::uint16_t>(left[0] | left[1] << 8);
        lower[k] = static_cast<std::uint16_t>(left[stride] | left[stride + 1] << 8);
    }
    for (int k = 0; k < Run; ++k) {
        const float across = x[k] - static_cast<float>(column[k]);
        const auto grey = [](std::uint16_t pair, int shift) { return static_cast<float>((pair >> shift) & 0xFF); };
        const float top = grey(upper[k], 0) + across * (grey(upper[k], 8) - grey(upper[k], 0));
        const float bottom = grey(lower[k], 0) + across * (grey(lower[k], 8) - grey(lower[k], 0));
        out[k] = top + (y[k] - static_cast<float>(row[k])) * (bottom - top);
    }
}

/**
 * As interpolateRun on a run along a row that starts on a whole pixel, one pixel a sample: there every sample lies on
 * a pixel's column, so that the values are blends of two rows alone, in a pass that the compiler does on many samples
 * at once.
 */
template <int Run>
void interpolateRowRun(const GrayView& image, TQPointF origin, int first, float* out)
{
    const int row = static_cast<int>(origin.y);
    const float down = origin.y - static_cast<float>(row);
    const std::uint8_t* const upper = &image(static_cast<int>(origin.x) + first, row);
    const std::uint8_t* const lower = upper + image.stride();
    for (int k = 0; k < Run; ++k) {
        const auto top = static_cast<float>(upper[k]);
        out[k] = top + down * (static_cast<float>(lower[k]) - top);
    }
}

/** Whether every sample of the line lies on a pixel's column of one row, as interpolateRowRun takes them. */
bool samplesWholePixelsOfRow(TQPointF origin, TQPointF displacement)
{
    // Whole numbers stay whole under these steps, as far as a float holds them exactly.
    constexpr float kExactlyWhole = 1 << 23;
    return displacement.x == 1 && displacement.y == 0 && origin.x >= 0 && origin.x < kExactlyWhole &&
           origin.x == std::floor(origin.x);
}

/** The darkest and the lightest of the values, or white and black for none. */
std::pair<float, float> extremes(std::span<const float> values)
{
    // In lanes that the compiler fills several at once.
    constexpr std::size_t kLanes = 8;
    std::array<float, kLanes> darkest;
    std::array<float, kLanes> lightest;
    darkest.fill(kWhite);
    lightest.fill(kBlack);
    const std::size_t whole = values.size() - values.size() % kLanes;
    for (std::size_t i = 0; i < whole; i += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) {
            darkest[k] = std::min(darkest[k], values[i + k]);
            lightest[k] = std::max(lightest[k], values[i + k]);
        }
    }
    for (std::size_t i = whole; i < values.size(); ++i) {
        darkest[0] = std::min(darkest[0], values[i]);
        lightest[0] = std::max(lightest[0], values[i]);
    }
    return {std::ranges::min(darkest), std::ranges::max(lightest)};
}

void sampleBilinear(const GrayView& image, TQPointF origin, TQPointF displacement, std::span<float> out)
{
    constexpr int kRun = 16;

    const auto pointAt = [&](int i) { return origin + displacement * static_cast<float>(i); };
    const auto isInside = [&](TQPointF p) { return isInsideBorder(image, p); };
    const auto sampleAt = [&](int i) { out[i] = greyOnPicture(image, pointAt(i)); };

    const int count = static_cast<int>(out.size());
    const bool alongRow = samplesWholePixelsOfRow(origin, displacement);
    int i = 0;
    // Each coordinate of the points runs one way, even as rounded, so a run whose ends lie inside lies inside.
    for (; i + kRun <= count; i += kRun) {
        if (isInside(pointAt(i)) && isInside(pointAt(i + kRun - 1))) [[likely]] {
            if (alongRow)
                interpolateRowRun<kRun>(image, origin, i, &out[i]);
            else
                interpolateRun<kRun>(image, origin, displacement, i, &out[i]);
        } else {
            for (int k = i; k < i + kRun; ++k)
                sampleAt(k);
        }
    }
    for (; i < count; ++i)
        sampleAt(i);
}

} // namespace

float greyOnPicture(const GrayView& image, TQPointF p)
{
    return isInsideBorder(image, p) ? interpolate(image, p.x, p.y) : interpolateAtBorder(image, p);
}

bool LineSamples::ONED_extractLineNoAWB(const ScanArea& area, const Segment& line, float step)
{
    return sample(area, line, step, false);
}

bool LineSamples::sample(const ScanArea& area, const Segment& line, float step, bool inStepWithEdge)
{
    const auto cropped = ONED_cropLine(line, area.image);
    if (!cropped)
        return false;

    step_ = std::max(kMinStep, step);
    const float toWholeStep = inStepWithEdge ? stepsToWholePixels(line, *cropped, area.image, step_) : 0;
    // A line in step with the edge has a sample on each pixel that it crosses, the last one at the far edge too.
    const float steps = cropped->length() / step_ - toWholeStep;
    const int count = inStepWithEdge ? toInt(std::floor(steps)) + 1 : toInt(steps);
    if (count < kMinSamples || count > kMaxSamples)
        return false;

    displacement_ = normalized(cropped->end - cropped->start) * step_;
    const TQPointF start = cropped->start + displacement_ * toWholeStep;
    const auto inside = clip({0, static_cast<float>(count - 1)}, start, displacement_, pixelArea(area.rect));
    if (!inside)
        return false;
    const int first = toInt(std::ceil(inside->from));
    const int last = toInt(inside->to);
    if (last < first)
        return false;

    origin_ = start + displacement_ * static_cast<float>(first);
    values_.resize(last - first + 1);
    sampleBilinear(area.image, origin_, displacement_, values_);
    return true;
}

bool LineSamples::ONED_extractLine(const ScanArea& area, const Segment& line, float step, int smoothing,
                                   bool inStepWithEdge)
{
    if (!sample(area, line, step, inStepWithEdge))
        return false;

    const auto [darkest, lightest] = extremes(values_);
    if (lightest - darkest < kMinContrast)
        return false;

    const float scale = kWhite / (lightest - darkest);
    stretched_.resize(values_.size());
    std::ranges::transform(values_, stretched_.begin(), [=](float value) { return scale * (value - darkest); });
    smooth(smoothing);
    return true;
}

void LineSamples::smooth(int smoothing)
{
    values_ = stretched_;
    if (smoothing < 0) {
        std::shift_right(values_.begin(), values_.end(), 1);
    } else if (smoothing > 0) {
        const int end = count() - smoothing - 1;
        for (int i = smoothing; i < end; ++i)
            values_[i] = (stretched_[i - smoothing] + stretched_[i] + stretched_[i + smoothing]) / 3;
    }
}

bool LineSamples::hasSwings(int wanted) const
{
    int swings = 2;
    // Mirrored while falling, so that the extreme is always a maximum.
    float sign = 1;
    float extreme = -kWhite;
    for (const float value : values_) {
        if (swings >= wanted)
            break;
        extreme = std::max(extreme, sign * value);
        if (sign * value < extreme - kMinSwing) {
            ++swings;
            sign = -sign;
            extreme = -kWhite;
        }
    }
    return swings >= wanted;
}

} // namespace skaldo
