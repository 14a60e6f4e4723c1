#include "engine/oned/elements.h"

#include "engine/oned/param_set.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>

namespace skaldo {
namespace {

constexpr int kMinSamples = 5;
constexpr std::size_t kMaxElements = 2998;

// Grey levels by which a sample differs from its neighbourhood.
constexpr float kEdgeRelief = 10;
constexpr float kFlatRelief = 2;

constexpr float kMinModule = 0.1f;
constexpr float kMaxModule = 20;
/** Samples per sample. A module width that changes more slowly is taken as constant. */
constexpr float kMinModuleChange = 0.01f;

/** How far the three running means reach to either side of a sample. */
struct Windows {
    explicit Windows(float module)
        : shortReach(std::min(roundF(module) / 2, 4)),
          longReach(edgeModeLongReach(module)),
          wideReach(std::max(roundF(17 * module) / 2, 1))
    {
    }

    int shortReach;
    int longReach;
    int wideReach;
};

std::uint16_t toWidth(int tenths)
{
    return static_cast<std::uint16_t>(std::clamp<int>(tenths, 1, std::numeric_limits<std::int16_t>::max()));
}

/** Flags of a sample whose relief is that of an edge, rising or falling. */
constexpr std::uint8_t kRisingEdge = 1;
constexpr std::uint8_t kFallingEdge = 2;

} // namespace

int edgeModeLongReach(float module)
{
    return std::max(roundF(7 * module) / 2, 1);
}

Elements KeptElements::keep(const Elements& elements)
{
    assert(!elements.isReversed());
    widths_.assign(elements.widths_, elements.widths_ + elements.size_);
    edges_.assign(elements.edges_, elements.edges_ + elements.size_ + 1);
    firstIsSpace_ = elements.firstIsSpace_;
    origin_ = elements.origin_;
    displacement_ = elements.displacement_;
    return this->elements();
}

Elements ElementCutter::ONED_extractElements(const LineSamples& samples, float threshold, const EdgeOptions& options)
{
    if (samples.count() < kMinSamples)
        return {};

    if (roundF(threshold) == kEdgeMode)
        cutAtEdges(samples.values(), options);
    else
        cutAtThreshold(samples.values(), threshold);
    return {widths_, edges_, firstIsSpace_, samples.pointAt(0), samples.pointAt(1) - samples.pointAt(0)};
}

/** Element 0 stands for what lies before the first sample, so that the first run has an edge on either side. */
void ElementCutter::cutAtThreshold(std::span<const float> values, float threshold)
{
    constexpr int kUnit = static_cast<int>(kWidthUnitsPerSample);
    const int count = static_cast<int>(values.size());

    crossings_.resize(std::max(crossings_.size(), values.size()));
    isLight_.resize(values.size());
    std::ranges::transform(values, isLight_.begin(), [=](float value) { return value > threshold; });
    firstIsSpace_ = !isLight_[0];

    // A block of samples that all lie on the side of the one before them is passed over at once. Within the others,
    // crossings are gathered without a branch: where a line is noisy, they cannot be predicted.
    constexpr int kBlock = sizeof(std::uint64_t);
    const auto block = [&](int first) {
        std::uint64_t sides = 0;
        std::memcpy(&sides, &isLight_[first], kBlock);
        return sides;
    };
    std::size_t found = 0;
    const auto gather = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            crossings_[found] = i;
            found += isLight_[i] != isLight_[i - 1];
        }
    };
    int first = 1;
    for (; first + kBlock <= count; first += kBlock) {
        if (block(first) != block(first - 1))
            gather(first, first + kBlock);
    }
    gather(first, count);
    found = std::min(found, kMaxElements - 2);

    widths_.resize(found + 2);
    edges_.resize(found + 3);
    widths_[0] = 1;
    edges_[0] = edges_[1] = 0;
    int previous = 0;
    for (std::size_t k = 0; k < found; ++k) {
        const int i = crossings_[k];
        const float fraction = (threshold - values[i - 1]) / (values[i] - values[i - 1]);
        const int position = (i - 1) * kUnit + roundF(kWidthUnitsPerSample * fraction);
        widths_[k + 1] = toWidth(position - previous);
        edges_[k + 2] = static_cast<float>(i);
        previous = position;
    }
    widths_.back() = toWidth(count * kUnit - previous);
    edges_.back() = static_cast<float>(count);
}

void ElementCutter::measureRelief(std::span<const float> values, const EdgeOptions& options)
{
    const int count = static_cast<int>(values.size());
    const float first = std::clamp(options.moduleStart, kMinModule, kMaxModule);
    const float last = std::clamp(options.moduleEnd, kMinModule, kMaxModule);
    const float change = (last - first) / static_cast<float>(count);

    // Beyond its ends, the line is taken to go on at its mean value.
    const int padding = Windows(std::max(first, last)).wideReach + 1;
    runningSums_.resize(count + 2 * padding + 1);
    double* const sums = runningSums_.data() + padding;
    sums[0] = 0;
    std::inclusive_scan(values.begin(), values.end(), sums + 1, std::plus{}, 0.0);
    const double mean = sums[count] / count;
    for (int i = 1; i <= padding; ++i) {
        sums[-i] = -i * mean;
        sums[count + i] = sums[count] + i * mean;
    }
    const auto meanAround = [sums](int i, int reach) {
        return static_cast<float>(sums[i + reach + 1] - sums[i - reach]) / static_cast<float>(2 * reach + 1);
    };

    const auto measure = [&](auto windowsAt) {
        relief_.resize(count);
        for (int i = 0; i < count; ++i) {
            const Windows windows = windowsAt(i);
            relief_[i] = meanAround(i, windows.shortReach) - meanAround(i, windows.longReach);
        }
        if (options.wide) {
            shortMeans_.resize(count);
            wideMeans_.resize(count);
            for (int i = 0; i < count; ++i) {
                shortMeans_[i] = meanAround(i, windowsAt(i).shortReach);
                wideMeans_[i] = meanAround(i, windowsAt(i).wideReach);
            }
        }
    };
    // Windows of one size for the whole line leave loops that the compiler runs on several samples at once.
    const bool varies = std::abs(change) > kMinModuleChange;
    if (varies)
        measure([&](int i) { return Windows(first + change * static_cast<float>(i)); });
    else
        measure([constant = Windows(first)](int) { return constant; });
    sumsPadding_ = padding;
    firstModule_ = first;
    moduleChange_ = varies ? change : 0;
}

bool ElementCutter::echoesAnEdgeAhead(int i) const
{
    const int reach = Windows(firstModule_ + moduleChange_ * static_cast<float>(i)).longReach;
    const double* const sums = runningSums_.data() + sumsPadding_;
    const double before = sums[i] - sums[i - reach];
    const double after = sums[i + 1 + reach] - sums[i + 1];
    // A rising edge has lighter grey after it than before it, a falling one darker.
    return relief_[i] > 0 ? after < before : after > before;
}

/** Whether the lightest (sign 1) or darkest (sign -1) place between two edges outdoes its wider surroundings. */
bool ElementCutter::standsOut(float from, float to, float sign) const
{
    const auto begin = shortMeans_.begin();
    const auto peak = std::ranges::max_element(begin + toInt(from), begin + toInt(to) + 1, {},
                                               [=](float mean) { return sign * mean; });
    return sign * (*peak - wideMeans_[peak - begin]) >= 0;
}

/**
 * The first sample from `from` on, before `end`, with the relief of an edge: either way before the first edge (side 0),
 * and after one, into the other side.
 */
int ElementCutter::nextEdgeRelief(int from, int end, float side) const
{
    if (from >= end)
        return from;
    // In a space (side 1) only a falling edge ends it, in a bar only a rising one.
    const std::uint8_t wanted = side == 0 ? kRisingEdge | kFallingEdge : side > 0 ? kFallingEdge : kRisingEdge;
    // The flags of eight samples at a time: most samples lie inside a bar or a space, and on a noisy line a branch for
    // each of them could not be predicted. The flags go on past the line's end, clear.
    constexpr int kBlock = sizeof(std::uint64_t);
    const std::uint64_t mask = wanted * (~std::uint64_t{0} / 0xFF);
    for (int i = from; i < end; i += kBlock) {
        std::uint64_t flags = 0;
        std::memcpy(&flags, &edgeFlags_[static_cast<std::size_t>(i)], kBlock);
        if (const std::uint64_t found = flags & mask) {
            const int bits =
                std::endian::native == std::endian::little ? std::countr_zero(found) : std::countl_zero(found);
            return std::min(i + bits / 8, end);
        }
    }
    return end;
}

void ElementCutter::cutAtEdges(std::span<const float> values, const EdgeOptions& options)
{
    measureRelief(values, options);

    const int count = static_cast<int>(values.size());
    edgeFlags_.resize(values.size() + sizeof(std::uint64_t));
    std::ranges::transform(relief_, edgeFlags_.begin(), [](float relief) {
        return static_cast<std::uint8_t>((relief > kEdgeRelief ? kRisingEdge : 0) |
                                         (relief < -kEdgeRelief ? kFallingEdge : 0));
    });
    std::fill(edgeFlags_.begin() + count, edgeFlags_.end(), std::uint8_t{0});
    edges_.assign(1, 0);
    // 1 in a space, -1 in a bar, 0 before the first edge.
    float side = 0;
    for (int i = 1; i < count - 1 && edges_.size() < kMaxElements; ++i) {
        i = nextEdgeRelief(i, count - 1, side);
        if (i == count - 1)
            break;
        // Before the first edge, a flat stretch stands out against the long mean as soon as that reaches into the
        // first edge, on the side opposite to it, though its grey does not change. After an edge, that side is the
        // one the edge left, which counts for nothing.
        if (side == 0 && echoesAnEdgeAhead(i))
            continue;
        side = relief_[i] > 0 ? 1 : -1;
        if (edges_.size() == 1)
            firstIsSpace_ = side < 0;

        // The edge lies where this very swing left the flat, not where noise inside a wide element did before.
        int foot = i;
        while (foot > 1 && side * relief_[foot - 1] > kFlatRelief)
            --foot;
        const float after = std::abs(relief_[foot]);
        const float position = static_cast<float>(foot) - after / (after + std::abs(relief_[foot - 1]));

        if (options.wide && edges_.size() > 1 && !standsOut(edges_.back(), position, -side))
            edges_.pop_back();
        else
            edges_.push_back(position);
    }
    edges_.push_back(static_cast<float>(count));

    widths_.resize(edges_.size() - 1);
    for (std::size_t k = 0; k < widths_.size(); ++k)
        widths_[k] = toWidth(toInt((edges_[k + 1] - edges_[k]) * kWidthUnitsPerSample));
}

} // namespace skaldo
