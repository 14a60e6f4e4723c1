#include "engine/image/fft_grid.h"

#include <fmt/format.h>
#include <kiss_fft.h>
#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <numeric>
#include <vector>

namespace skaldo {
namespace {

constexpr int kMinHeight = 4;
constexpr float kMaxPitchRatio = 1.3f;

/** Transposed: (r, c) holds the vertical frequency r and the horizontal frequency c. */
using Spectrum = Plane<kiss_fft_cpx>;

/** The library's real transform takes only even lengths. */
bool canTransform(int width, int height)
{
    return width > 0 && width % 2 == 0 && height > 0;
}

/** A plan for a forward transform, which lives in the storage. */
template <typename Allocate>
auto makePlan(Allocate allocate, int length, std::vector<std::byte>& storage)
{
    std::size_t size = 0;
    allocate(length, 0, nullptr, &size);
    storage.resize(size);
    return allocate(length, 0, storage.data(), &size);
}

/** Rows, then columns: the library's own real transform in two dimensions fails to allocate for larger tiles. */
Spectrum transform(const Plane<float>& samples)
{
    std::vector<std::byte> rowStorage;
    std::vector<std::byte> columnStorage;
    auto* const rowPlan = makePlan(kiss_fftr_alloc, samples.width(), rowStorage);
    auto* const columnPlan = makePlan(kiss_fft_alloc, samples.height(), columnStorage);

    Plane<kiss_fft_cpx> rows(samples.width() / 2 + 1, samples.height());
    for (int y = 0; y < rows.height(); ++y)
        kiss_fftr(rowPlan, samples.row(y).data(), rows.row(y).data());

    Spectrum spectrum(rows.height(), rows.width());
    for (int x = 0; x < rows.width(); ++x)
        kiss_fft_stride(columnPlan, &rows(x, 0), spectrum.row(x).data(), rows.width());
    return spectrum;
}

Plane<float> samplesOf(const GrayView& tile, float threshold)
{
    Plane<float> samples(tile.width(), tile.height());
    for (int y = 0; y < tile.height(); ++y) {
        std::ranges::transform(tile.row(y), samples.row(y).begin(), [threshold](float pixel) {
            return threshold < 0 ? pixel / kWhite : static_cast<float>(pixel > threshold);
        });
    }
    return samples;
}

/**
 * The strongest frequency with a horizontal part, and a vertical part from first up to end. A wave of two pixels has
 * no sign, and so no direction, and is left out: the sampled dots of a grid put one of their overtones there.
 */
PointI strongestFrequency(const Spectrum& spectrum, int first, int end)
{
    const int verticalLimit = spectrum.width() % 2 == 0 ? spectrum.width() / 2 : -1;
    const int horizontalLimit = spectrum.height() - 1;
    PointI strongest;
    float largestPower = -1;
    for (int vertical = first; vertical < end; ++vertical) {
        if (vertical == verticalLimit)
            continue;
        for (int horizontal = 1; horizontal < horizontalLimit; ++horizontal) {
            const kiss_fft_cpx value = spectrum(vertical, horizontal);
            const float power = value.r * value.r + value.i * value.i;
            if (power > largestPower) {
                largestPower = power;
                strongest = {horizontal, vertical};
            }
        }
    }
    return strongest;
}

} // namespace

TQGridDirection fft2d_byte_float(const GrayView& tile, float threshold)
{
    const int height = tile.height();
    if (!canTransform(tile.width(), height) || height < kMinHeight)
        return {};

    const Spectrum spectrum = transform(samplesOf(tile, threshold));
    const PointI positive = strongestFrequency(spectrum, 1, height / 2);
    const PointI negative = strongestFrequency(spectrum, height / 2, height);

    // The second peak is replaced by its mirror image, so that both have a positive vertical frequency.
    const TQPointF origin{0, height % 2 == 0 ? 0 : 0.5f};
    const TQPointF first = toPointF(positive) - origin;
    const TQPointF second = toPointF({-negative.x, height - negative.y}) - origin;
    const float firstLength = length(first);
    const float secondLength = length(second);
    const auto width = static_cast<float>(tile.width());
    return {.found = std::max(firstLength, secondLength) / std::min(firstLength, secondLength) <= kMaxPitchRatio,
            .direction1 = kPi / 2 - angleOf(first),
            .direction2 = 3 * kPi / 2 - angleOf(second),
            .pitch1 = width / firstLength,
            .pitch2 = width / secondLength};
}

void fftBench(int width, int height)
{
    constexpr int kCycles = 1000;
    if (!canTransform(width, height))
        return;

    fmt::print("Benchmarking FFT size {} x {} ...  ", width, height);
    Plane<float> samples(width, height);
    std::iota(samples.pixels().begin(), samples.pixels().end(), 0.0f);
    const std::clock_t start = std::clock();
    for (int cycle = 0; cycle < kCycles; ++cycle)
        transform(samples);
    fmt::print(" {:f}\n", static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
}

} // namespace skaldo
