#include "engine/image/blur.h"

#include "engine/image/pixel_loops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <span>

namespace skaldo {
namespace {

/** Up to here a box's mean is exact in 16-bit arithmetic, and adding up its pixels beats a running sum. */
constexpr int kMaxSmallRadius = 7;

bool isSmall(int radius)
{
    return radius >= 1 && radius <= kMaxSmallRadius;
}

void writeMeans(std::span<const std::uint16_t> sums, std::span<std::uint8_t> out, int radius)
{
    const int count = 2 * radius + 1;
    const auto reciprocal = static_cast<std::uint16_t>((1 << 16) / count + 1);
    for (std::size_t x = 0; x < out.size(); ++x)
        out[x] = static_cast<std::uint8_t>(multiplyHigh(static_cast<std::uint16_t>(sums[x] + radius), reciprocal));
}

void writeMeans(std::span<const int> sums, std::span<std::uint8_t> out, int radius)
{
    const float scale = 1 / static_cast<float>(2 * radius + 1);
    for (std::size_t x = 0; x < out.size(); ++x)
        out[x] = static_cast<std::uint8_t>(static_cast<float>(sums[x]) * scale + 0.5f);
}

/** The row is padded by the radius at both ends. */
void sumBoxes(const std::uint8_t* row, std::span<std::uint16_t> sums, int radius)
{
    for (std::size_t x = 0; x < sums.size(); ++x)
        sums[x] = row[x] + row[x + 1] + row[x + 2];
    for (int added = 1; added < radius; ++added) {
        const std::uint8_t* pair = row + 2 * added + 1;
        for (std::size_t x = 0; x < sums.size(); ++x)
            sums[x] += pair[x] + pair[x + 1];
    }
}

void sumBoxes(const std::uint8_t* row, std::span<int> sums, int radius)
{
    const std::uint8_t* entering = row + 2 * radius;
    int sum = std::accumulate(row, entering, 0);
    for (std::size_t x = 0; x < sums.size(); ++x) {
        sum += entering[x];
        sums[x] = sum;
        sum -= row[x];
    }
}

template <typename Sum>
void blurRows(const GrayView& source, const MutableGrayView& target, int radius)
{
    std::vector<std::uint8_t> padded(source.width() + 2 * radius);
    std::vector<Sum> sums(source.width());
    for (int y = 0; y < source.height(); ++y) {
        const auto row = source.row(y);
        const auto rowStart = std::fill_n(padded.begin(), radius, row.front());
        std::fill_n(std::ranges::copy(row, rowStart).out, radius, row.back());
        sumBoxes(padded.data(), sums, radius);
        writeMeans(sums, target.row(y), radius);
    }
}

template <typename Sum>
void blurColumns(const GrayView& source, const MutableGrayView& target, int radius)
{
    const auto rowAt = [&](int y) { return source.row(std::clamp(y, 0, source.height() - 1)); };

    std::vector<Sum> storage(source.width());
    const std::span sums(storage);
    for (int y = -radius; y <= radius; ++y)
        std::ranges::transform(sums, rowAt(y), sums.begin(), std::plus<Sum>{});

    for (int y = 0; y < source.height(); ++y) {
        writeMeans(sums, target.row(y), radius);
        const auto entering = rowAt(y + radius + 1);
        const auto leaving = rowAt(y - radius);
        for (std::size_t x = 0; x < sums.size(); ++x)
            sums[x] += entering[x] - leaving[x];
    }
}

GrayImage boxBlurred(const GrayView& image, int radius)
{
    GrayImage blurred(image.width(), image.height());
    boxBlur_4(image, blurred, radius);
    return blurred;
}

/** Writes background + (detail - background) * amount / 100. */
void amplify(const GrayView& background, const GrayView& detail, const MutableGrayView& target, int amount)
{
    // Whole times and the remaining percent are taken apart so that both products fit into 16 bits.
    const auto times = static_cast<std::int16_t>(amount / 100);
    const auto percent = static_cast<std::int16_t>(amount % 100);
    combinePixels(background, detail, target, [=](std::uint8_t base, std::uint8_t pixel) {
        const int difference = pixel - base;
        const int remainder = static_cast<std::int16_t>(difference * percent) / 100;
        return clampToPixel(static_cast<std::int16_t>(base + difference * times + remainder));
    });
}

} // namespace

void boxBlurH_4(const GrayView& source, const MutableGrayView& target, int radius)
{
    if (source.empty())
        return;
    if (isSmall(radius))
        blurRows<std::uint16_t>(source, target, radius);
    else
        blurRows<int>(source, target, radius);
}

void boxBlurT_4(const GrayView& source, const MutableGrayView& target, int radius)
{
    if (source.empty())
        return;
    if (isSmall(radius))
        blurColumns<std::uint16_t>(source, target, radius);
    else
        blurColumns<int>(source, target, radius);
}

void boxBlur_4(const GrayView& source, const MutableGrayView& target, int radius)
{
    GrayImage alongRows(source.width(), source.height());
    boxBlurH_4(source, alongRows, radius);
    boxBlurT_4(alongRows, target, radius);
}

std::vector<int> boxesForGauss(float sigma, int count)
{
    // A box of width w has the variance (w * w - 1) / 12, and the variances of successive blurs add up.
    const float scaledVariance = 12 * sigma * sigma;
    int narrow = toInt(std::sqrt(scaledVariance / static_cast<float>(count) + 1));
    if (narrow % 2 == 0)
        --narrow;
    const int wide = narrow + 2;
    const float excessIfAllWide = static_cast<float>(count * (wide * wide - 1)) - scaledVariance;
    const int narrowCount = roundF(excessIfAllWide / static_cast<float>(wide * wide - narrow * narrow));

    std::vector<int> widths(count, wide);
    std::fill_n(widths.begin(), std::min(narrowCount, count), narrow);
    return widths;
}

void gaussBlur_4(const GrayView& source, const MutableGrayView& target, int sigma)
{
    constexpr int kBoxCount = 3;
    GrayView input = source;
    for (const int width : boxesForGauss(static_cast<float>(sigma), kBoxCount)) {
        boxBlur_4(input, target, width / 2);
        input = target;
    }
}

Plane<float> G_makeGaussMatrix(float radius)
{
    const int reach = toInt(std::ceil(radius));
    const float sigma = radius / 3;
    const auto density = [&](int index) {
        const auto offset = static_cast<float>(index - reach);
        if (std::abs(offset) > radius)
            return 0.0f;
        return std::exp(-offset * offset / (2 * sigma * sigma)) / (sigma * std::sqrt(2 * kPi));
    };

    Plane<float> weights(2 * reach + 1, 2 * reach + 1);
    for (int y = 0; y < weights.height(); ++y) {
        for (int x = 0; x < weights.width(); ++x)
            weights(x, y) = density(y) * density(x);
    }
    return weights;
}

void unsharpMask(const GrayView& source, const MutableGrayView& target, int radius, int amount)
{
    amplify(boxBlurred(source, radius), source, target, amount);
}

void unsharpMaskWithBlur(const GrayView& source, const MutableGrayView& target, int radius, int amount, int fineRadius)
{
    if (2 * radius >= std::min(source.width(), source.height()))
        return;
    amplify(boxBlurred(source, radius), boxBlurred(source, fineRadius), target, amount);
}

} // namespace skaldo
