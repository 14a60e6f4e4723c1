/*
 * Finds, measures and centres single spots of one colour. captureDot follows an edge pixel by
 * pixel and boxes it, which gives a rough centre; confirmDot measures four diameters through a
 * centre and grades how even they are. locateDot starts from an expected position instead and
 * slides to the middle of the spot there. The last two both count equal samples with runLength,
 * and nothing is kept between calls.
 */
#include "engine/dotcode/dots.h"

#include "engine/dotcode/span_box.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <numeric>

namespace skaldo::dotcode {
namespace {

/** Clockwise from the left. */
constexpr std::array<PointI, 8> kNeighbors{{{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};
constexpr int kNeighborCount = kNeighbors.size();

/** Which neighbour of the pivot the pixel is. */
int getRotationIndex(PointI pixel, PointI pivot)
{
    // The pixel must touch the pivot. captureDot keeps to this: successive entries of kNeighbors
    // also touch each other, so the last swept pixel borders the new pivot.
    return static_cast<int>(std::ranges::find(kNeighbors, pixel - pivot) - kNeighbors.begin());
}

PointI rotateToIndex(int index, PointI pivot)
{
    return pivot + kNeighbors[index % kNeighborCount];
}

Capture captureOf(const SpanBox& box, bool closed)
{
    return {{(box.first.x + box.last.x) / 2, (box.first.y + box.last.y) / 2}, box.columns(), box.rows(), closed};
}

/** The steps that can be taken from the start without leaving the colour, up to a limit. */
int runLength(const BinaryView& view, TQPointF start, TQPointF step, Color color, int limit)
{
    int steps = 0;
    for (TQPointF p = start + step; steps < limit && view.sample(p) == color; p += step)
        ++steps;
    return steps;
}

std::optional<TQPointF> middleOfRun(const BinaryView& view, TQPointF start, TQPointF step, Color color, int limit)
{
    const int back = runLength(view, start, -step, color, limit);
    // The second direction gets what the first has left of the limit. With limit 18, back 2 and
    // forth 6, the middle lies 2 steps forward; a run that uses up the limit has no middle.
    const int forth = runLength(view, start, step, color, limit - back);
    if (back + forth >= limit)
        return std::nullopt;
    return start + step * (static_cast<float>(forth - back) / 2);
}

/** By the largest ratio between a diameter and their mean. */
Strength strengthOf(float deviation)
{
    constexpr float kMaxStrongDeviation = 1.5f;
    constexpr float kMaxWeakDeviation = 2.2f;

    if (deviation < kMaxStrongDeviation)
        return Strength::Strong;
    return deviation < kMaxWeakDeviation ? Strength::Weak : Strength::None;
}

} // namespace

std::optional<Capture> captureDot(const BinaryView& view, PointI pixel, PointI previous)
{
    constexpr int kMaxVisits = 100;

    const Color color = view.pixel(pixel);
    if (view.pixel(previous) == color)
        return std::nullopt;

    // The pivot walks along one side of the edge and sweeps the pixels on the other. Either side may be the dot's.
    PointI pivot = previous;
    PointI swept = pixel;
    SpanBox pivots(pivot);
    SpanBox region(swept);
    // An edge can pass either pixel more than once, so both must be back in place.
    const auto isClosed = [&] { return pivot == previous && swept == pixel; };

    for (int visits = 0;;) {
        const int start = getRotationIndex(swept, pivot);
        for (int turn = 1; turn <= kNeighborCount; ++turn) {
            const PointI neighbor = rotateToIndex(start + turn, pivot);
            if (view.pixel(neighbor) != color) {
                pivots.include(pivot = neighbor);
                break;
            }
            region.include(swept = neighbor);
            if (++visits > kMaxVisits)
                return std::nullopt;
            if (isClosed())
                break;
        }

        if (isClosed()) {
            // The swept colour may surround the dot instead of filling it. If previous is a lone
            // dark pixel among light ones, the region is 3 by 3 and the pivots 1 by 1, so the
            // pivots are the dot.
            const bool ringsPivots = region.columns() > pivots.columns() && region.rows() > pivots.rows();
            return captureOf(ringsPivots ? pivots : region, true);
        }
        if (std::max(region.span().x, region.span().y) > kMaxDotSize)
            return captureOf(region, false);
    }
}

Dot confirmDot(const BinaryView& view, TQPointF center)
{
    constexpr float kDiagonal = std::numbers::sqrt2_v<float> / 2;
    constexpr std::array<TQPointF, 4> kSteps{{{1, 0}, {kDiagonal, kDiagonal}, {0, 1}, {-kDiagonal, kDiagonal}}};

    const Color color = view.sample(center);
    if (color == Color::Outside)
        return {center};

    std::array<float, kSteps.size()> diameters{};
    std::ranges::transform(kSteps, diameters.begin(), [&](TQPointF step) {
        // Both ways share kMaxDotSize, so a diameter ends at 21 however large the area is.
        const int forth = runLength(view, center, step, color, kMaxDotSize);
        return static_cast<float>(1 + forth + runLength(view, center, -step, color, kMaxDotSize - forth));
    });
    const float mean = std::reduce(diameters.begin(), diameters.end()) / kSteps.size();
    const auto [smallest, largest] = std::ranges::minmax(diameters);
    // Diameters 4, 4, 4 and 8 have the mean 5 and the ratios 1.6 and 1.25, hence Weak. The second
    // ratio catches a single short diameter: 5, 5, 5 and 1 give 1.25 and 4, hence None.
    return {center, mean, color, strengthOf(std::max(largest / mean, mean / smallest))};
}

std::optional<TQPointF> locateDot(const BinaryView& view, TQPointF start, float reach, Color color)
{
    constexpr int kRounds = 3;
    constexpr float kStep = 0.5f; // pixels

    if (view.sample(start) != color)
        return std::nullopt;

    const int limit = toInt(std::ceil(reach / kStep));
    // Moving along the column can change the run in the row, so both are repeated until the centre
    // stands still or the rounds are used up.
    for (int round = 0; round < kRounds; ++round) {
        const auto inRow = middleOfRun(view, start, {kStep, 0}, color, limit);
        const auto center = inRow ? middleOfRun(view, *inRow, {0, kStep}, color, limit) : std::nullopt;
        if (!center || *center == start)
            return center;
        start = *center;
    }
    return start;
}

} // namespace skaldo::dotcode
