/*
 * Blurs by moving averages, and sharpens by pushing pixels away from such a blur. BoxBlur does the
 * work for both: it hands out one finished row at a time, which boxBlur copies to the target and
 * amplifyDetail combines with the same row of a second blur. gaussBlur_4 runs the box blur again
 * on its own output. withSumType picks the type of the sums once per call, from the largest radius
 * in use, because row and column sums share it.
 */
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

// Adding the radius, which is half the count rounded down, rounds the mean to the nearest whole
// number. With radius 1 the reciprocal is 21846, and a sum of 10 gives 11 * 21846 / 65536, which
// is 3. The radius must be at least 1: for a count of 1 the reciprocal would wrap to 1 and the
// means would come out as 0.
void writeMeans(std::span<const std::uint16_t> sums, std::span<std::uint8_t> out, int radius)
{
    const int count = 2 * radius + 1;
    const auto reciprocal = static_cast<std::uint16_t>((1 << 16) / count + 1);
    for (std::size_t x = 0; x < out.size(); ++x)
        out[x] = static_cast<std::uint8_t>(multiplyHigh(static_cast<std::uint16_t>(sums[x] + radius), reciprocal));
}

void writeMeans(std::span<const int> sums, std::span<std::uint8_t> out, int radius)
{
    const auto count = static_cast<float>(2 * radius + 1);
    for (std::size_t x = 0; x < out.size(); ++x)
        out[x] = static_cast<std::uint8_t>(static_cast<float>(sums[x] + radius) / count);
}

/** The row is padded by the radius at both ends. */
void sumBoxes(const std::uint8_t* row, std::span<std::uint16_t> sums, int radius)
{
    // Starting from three pixels requires a radius of at least 1. Each further pass adds two more,
    // so radius 2 sums row[x] to row[x + 4].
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

/**
 * Yields the rows of a box blur from the top down, and holds only as many as a box is tall. It is done with a row of
 * the source by the time that it yields that row, so the result may overwrite the source.
 */
template <typename Sum>
class BoxBlur {
public:
    BoxBlur(const GrayView& source, PointI radius)
        : source_(source),
          radius_(radius),
          padded_(source.width() + 2 * radius.x),
          rowSums_(source.width()),
          columnSums_(source.width()),
          recentRows_(source.width(), std::min(2 * radius.y + 2, source.height())),
          result_(source.width())
    {
        // Fills the column sums with the box centred on row -1, where rows above the image count
        // as row 0, so that the first nextRow only has to slide the box down by one.
        for (int y = -radius.y - 1; y < radius.y; ++y)
            std::ranges::transform(columnSums_, blurredAlongRow(y), columnSums_.begin(), std::plus<Sum>{});
    }

    // The returned span points into a buffer of this object, which the next call may overwrite.
    std::span<const std::uint8_t> nextRow()
    {
        const auto entering = blurredAlongRow(y_ + radius_.y);
        const auto leaving = blurredAlongRow(y_ - radius_.y - 1);
        ++y_;
        if (radius_.y == 0)
            return entering;

        const std::span sums(columnSums_);
        for (std::size_t x = 0; x < sums.size(); ++x)
            sums[x] += entering[x] - leaving[x];
        writeMeans(sums, result_, radius_.y);
        return result_;
    }

private:
    std::span<const std::uint8_t> blurredAlongRow(int y)
    {
        y = std::clamp(y, 0, source_.height() - 1);
        // The ring holds the rows from the one leaving the box to the one entering it. With a
        // vertical radius of 1 it has four: row 3 enters while row 0 leaves, and row 4 then takes
        // the slot of row 0.
        const auto blurred = recentRows_.row(y % recentRows_.height());
        if (y < rowsRead_)
            return blurred;

        // Source rows are read strictly in order, so a caller may ask for at most one row beyond
        // those already read. Skipping one would fill the slot with the wrong row.
        const auto row = source_.row(rowsRead_++);
        if (radius_.x == 0) {
            std::ranges::copy(row, blurred.begin());
            return blurred;
        }
        const auto rowStart = std::fill_n(padded_.begin(), radius_.x, row.front());
        std::fill_n(std::ranges::copy(row, rowStart).out, radius_.x, row.back());
        sumBoxes(padded_.data(), rowSums_, radius_.x);
        writeMeans(rowSums_, blurred, radius_.x);
        return blurred;
    }

    GrayView source_;
    PointI radius_;
    std::vector<std::uint8_t> padded_;
    std::vector<Sum> rowSums_;
    std::vector<Sum> columnSums_;
    GrayImage recentRows_;
    std::vector<std::uint8_t> result_;
    int rowsRead_ = 0;
    int y_ = 0;
};

/** Calls work with a value of the narrowest type that serves for the sums of boxes of this radius. */
template <typename Work>
void withSumType(int radius, Work work)
{
    if (radius <= kMaxSmallRadius)
        work(std::uint16_t{});
    else
        work(int{});
}

void boxBlur(const GrayView& source, const MutableGrayView& target, PointI radius)
{
    if (source.empty())
        return;

    withSumType(std::max(radius.x, radius.y), [&]<typename Sum>(Sum) {
        BoxBlur<Sum> blur(source, radius);
        for (int y = 0; y < target.height(); ++y)
            std::ranges::copy(blur.nextRow(), target.row(y).begin());
    });
}

/** Writes background + (detail - background) * amount / 100. */
void amplify(std::span<const std::uint8_t> background, std::span<const std::uint8_t> detail,
             std::span<std::uint8_t> out, int amount)
{
    // Whole times and the remaining percent are taken apart so that both products fit into 16 bits.
    const auto times = static_cast<std::int16_t>(amount / 100);
    const auto percent = static_cast<std::int16_t>(amount % 100);
    for (std::size_t x = 0; x < out.size(); ++x) {
        // With an amount of 250, a background of 100 and a detail of 130 give 100 + 30 * 2 + 30 *
        // 50 / 100 = 175.
        const int difference = detail[x] - background[x];
        const int remainder = static_cast<std::int16_t>(difference * percent) / 100;
        out[x] = clampToPixel(static_cast<std::int16_t>(background[x] + difference * times + remainder));
    }
}

void amplifyDetail(const GrayView& source, const MutableGrayView& target, int radius, int amount, int fineRadius)
{
    if (source.empty())
        return;

    withSumType(std::max(radius, fineRadius), [&]<typename Sum>(Sum) {
        BoxBlur<Sum> background(source, {radius, radius});
        BoxBlur<Sum> detail(source, {fineRadius, fineRadius});
        for (int y = 0; y < target.height(); ++y)
            amplify(background.nextRow(), detail.nextRow(), target.row(y), amount);
    });
}

} // namespace

void boxBlurH_4(const GrayView& source, const MutableGrayView& target, int radius)
{
    boxBlur(source, target, {radius, 0});
}

void boxBlurT_4(const GrayView& source, const MutableGrayView& target, int radius)
{
    boxBlur(source, target, {0, radius});
}

void boxBlur_4(const GrayView& source, const MutableGrayView& target, int radius)
{
    boxBlur(source, target, {radius, radius});
}

// Mixes the two odd widths around the ideal one until the variance fits. For sigma 2 and four
// boxes the scaled variance is 48 and the ideal width sqrt(48 / 4 + 1) = 3.6, hence 3 and 5. Four
// wide boxes exceed it by 4 * 24 - 48 = 48, and each narrow one takes off 25 - 9 = 16, so the
// result is 3, 3, 3, 5.
std::vector<int> boxesForGauss(float sigma, int count)
{
    // A box of width w has the variance (w * w - 1) / 12, and the variances of successive blurs add up.
    const float scaledVariance = 12 * sigma * sigma;
    int narrow = toInt(std::sqrt(scaledVariance / static_cast<float>(count) + 1));
    // Only an odd width has a middle pixel, and gaussBlur_4 relies on width / 2 being the radius.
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
        // A radius of 2.5 gives 7 x 7 weights, whose outermost ring is 0 because its offset of 3
        // lies past the radius.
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
    // A fine radius of 0 yields the source pixels themselves, so an amount of 100 reproduces the
    // source.
    amplifyDetail(source, target, radius, amount, 0);
}

void unsharpMaskWithBlur(const GrayView& source, const MutableGrayView& target, int radius, int amount, int fineRadius)
{
    if (2 * radius < std::min(source.width(), source.height()))
        amplifyDetail(source, target, radius, amount, fineRadius);
}

} // namespace skaldo
