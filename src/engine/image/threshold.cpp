/*
 * Parts grey levels into dark and light. balancedLevel and otsuLevel each derive one level for a
 * whole picture from its histogram and leave the pixels alone. G_bradleysThreshold overwrites the
 * image, comparing each pixel with the mean of a window around it, whose sum comes from an
 * integral image in four reads.
 */
#include "engine/image/threshold.h"

#include <algorithm>
#include <cstdint>

namespace skaldo {
namespace {

/** Each value is the sum of the pixels up to its row and its column. */
Plane<std::int64_t> integralImage(const GrayView& image)
{
    Plane<std::int64_t> sums(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        std::int64_t rowSum = 0;
        for (int x = 0; x < image.width(); ++x) {
            rowSum += image(x, y);
            sums(x, y) = rowSum + (y > 0 ? sums(x, y - 1) : 0);
        }
    }
    return sums;
}

} // namespace

Histogram histogramOf(const GrayView& image)
{
    Histogram histogram{};
    for (int y = 0; y < image.height(); ++y) {
        for (const std::uint8_t pixel : image.row(y))
            ++histogram[pixel];
    }
    return histogram;
}

// Closes in from both ends, taking the next level from the side that has given fewer pixels, or
// from the dark side on a tie. The level where the ends meet is not counted. Without pixels, the
// ties carry low up to kWhite.
int balancedLevel(const Histogram& histogram)
{
    int low = kBlack;
    int high = kWhite;
    int surplusBelow = 0;
    while (low != high) {
        if (surplusBelow > 0)
            surplusBelow -= histogram[high--];
        else
            surplusBelow += histogram[low++];
    }
    return low;
}

int otsuLevel(const Histogram& histogram)
{
    std::array<float, kWhite + 1> scores{};
    for (int level = kBlack + 1; level < kWhite; ++level) {
        const float darkCount = Otsu_Px(kBlack, level, histogram);
        const float lightCount = Otsu_Px(level + 1, kWhite, histogram);
        const float separation =
            lightCount * Otsu_Mx(kBlack, level, histogram) - darkCount * Otsu_Mx(level + 1, kWhite, histogram);
        // This equals darkCount * lightCount times the squared distance between the class means.
        // Three pixels of 50 and one of 200, parted at 50, give (1 * 150 - 3 * 200)^2 / 3 = 67500
        // = 3 * 150^2. With an empty class the separation is 0, and the lower bound of 1 prevents
        // 0 / 0.
        scores[level] = separation * separation / std::max(darkCount * lightCount, 1.0f);
    }
    return Otsu_findMax(scores);
}

float Otsu_Px(int first, int last, const Histogram& histogram)
{
    std::int64_t count = 0;
    for (int level = first; level <= last; ++level)
        count += histogram[level];
    return static_cast<float>(count);
}

float Otsu_Mx(int first, int last, const Histogram& histogram)
{
    // The sum needs 64 bits: some 8.4 million white pixels already exceed a 32-bit int.
    std::int64_t sum = 0;
    for (int level = first; level <= last; ++level)
        sum += static_cast<std::int64_t>(level) * histogram[level];
    return static_cast<float>(sum);
}

int Otsu_findMax(std::span<const float> values)
{
    int best = 0;
    float largest = 0;
    for (int i = 1; i < std::ssize(values) - 1; ++i) {
        if (values[i] > largest) {
            largest = values[i];
            best = i;
        }
    }
    return best;
}

void G_bradleysThreshold(const MutableGrayView& image)
{
    constexpr double kShareOfMean = 1.0 - 0.15f;
    constexpr int kWindowsAcross = 16;

    const auto sums = integralImage(image);
    const int reach = image.width() / kWindowsAcross / 2;
    for (int y = 0; y < image.height(); ++y) {
        const int top = std::max(y - reach, 0);
        const int bottom = std::min(y + reach, image.height() - 1);
        for (int x = 0; x < image.width(); ++x) {
            const int left = std::max(x - reach, 0);
            const int right = std::min(x + reach, image.width() - 1);
            const std::int64_t count = (right - left) * (bottom - top);
            // Covers the rows top + 1 to bottom and the columns left + 1 to right, the same pixels
            // that count stands for.
            const std::int64_t sum = sums(right, bottom) - sums(right, top) - sums(left, bottom) + sums(left, top);
            const auto limit = static_cast<std::int64_t>(static_cast<double>(sum) * kShareOfMean);
            // Multiplying by count avoids dividing the sum. With a count of 100 and a sum of 20000
            // the limit is about 17000, so 170 turns white and 169 black.
            image(x, y) = image(x, y) * count >= limit ? kWhite : kBlack;
        }
    }
}

} // namespace skaldo
