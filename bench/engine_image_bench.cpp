/*
 * Times the engine's single image steps, so that the cost of a scan can be traced to its parts.
 * Most run through onFrame, which hands a view of one shared frame to a filter and reports bytes a
 * second; plainPass gives the pace of a trivial filter to compare with. Pixel sampling, the bar
 * angle and the Fourier grid have loops of their own, since they work on points or regions or take
 * an argument.
 */
#include "engine/image/bar_angle.h"
#include "engine/image/blur.h"
#include "engine/image/fft_grid.h"
#include "engine/image/levels.h"
#include "engine/image/min_max.h"
#include "engine/image/pixel.h"
#include "engine/image/resample.h"
#include "engine/image/sharpen.h"
#include "engine/image/sobel.h"
#include "engine/working_image.h"
#include "support/engine/render.h"

#include <skaldo/engine.h>

#include <benchmark/benchmark.h>

#include <array>
#include <numeric>
#include <random>

namespace skaldo {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/** A dim, noisy camera frame with a symbol in the middle. Its contrast is low enough for every stretch to run. */
const GrayImage& frame()
{
    // Built on the first call and kept until the program ends, so views of it stay valid and no
    // benchmark times its making.
    static const GrayImage kFrame = [] {
        GrayImage page(kWidth, kHeight, kWhite);
        const GrayImage symbol = test::render(BARCODE_QRCODE, "benchmark", {.moduleSize = 8, .tilt = 20, .blur = 1});
        test::paste(page, symbol, {(kWidth - symbol.width()) / 2, (kHeight - symbol.height()) / 2});
        std::minstd_rand random;
        // Squeezes the range and adds noise: 0 becomes 50 to 57 and 255 becomes 135 to 142, so the
        // sum cannot overflow a byte.
        for (std::uint8_t& pixel : page.pixels())
            pixel = static_cast<std::uint8_t>(50 + pixel / 3 + random() % 8);
        return page;
    }();
    return kFrame;
}

template <typename Filter>
void onFrame(benchmark::State& state, Filter filter)
{
    const GrayView image = frame();
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(filter(image));
    // One byte a pixel, 921600 a pass. The 64-bit iteration count comes first, so the product is
    // not worked out in int.
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}

/** The yardstick for the others: one table look-up for each pixel. */
GrayImage plainPass(const GrayView& image)
{
    std::array<std::uint8_t, kWhite + 1> table;
    // Filling from the back gives the last entry kBlack and the first the highest value, so the
    // look-up inverts the picture.
    std::iota(table.rbegin(), table.rend(), kBlack);
    GrayImage result(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::ranges::transform(image.row(y), result.row(y).begin(), [&](std::uint8_t pixel) { return table[pixel]; });
    return result;
}

/** What every frame costs before any family looks at it: the copy, the equalisation and the context. */
int scanWithNothingActive(const GrayView& image)
{
    TQB_setActiveCodes(kCodeMaskNone);
    std::uint8_t* out = nullptr;
    return TQB_scanGrayscaleImage(image.data(), image.width(), image.height(), &out);
}

GrayImage unsharpMasked(const GrayView& image)
{
    // unsharpMaskWithBlur writes into an image of the caller's, while onFrame wants one returned;
    // the allocation is therefore part of the time.
    GrayImage result(image.width(), image.height());
    unsharpMaskWithBlur(image, result, 3, 600, 1);
    return result;
}

// Functions that need only the view are passed as they are; a lambda fixes the further arguments
// of the others.
BENCHMARK_CAPTURE(onFrame, copy, [](GrayView image) { return GrayImage(image); });
BENCHMARK_CAPTURE(onFrame, plainPass, plainPass);
BENCHMARK_CAPTURE(onFrame, workingImage, [](GrayView image) { return makeWorkingImage(image, {}); });
BENCHMARK_CAPTURE(onFrame, scanWithNothingActive, scanWithNothingActive);
BENCHMARK_CAPTURE(onFrame, whiteBalance, whiteBalanced);
BENCHMARK_CAPTURE(onFrame, sharpenEdges, [](GrayView image) { return sharpenEdges(image, 0, 2); });
BENCHMARK_CAPTURE(onFrame, unsharpMask2, [](GrayView image) { return unsharpMask2(image, 500); });
BENCHMARK_CAPTURE(onFrame, unsharpMaskWithBlur, unsharpMasked);
BENCHMARK_CAPTURE(onFrame, scaleDown, TQ_ScaleDown2X);
BENCHMARK_CAPTURE(onFrame, maxMin, TQ_filterMaxMinAll);
BENCHMARK_CAPTURE(onFrame, sobelPlanes, [](GrayView image) { return TQ_SobelNeon(image, image.bounds()); });
BENCHMARK_CAPTURE(onFrame, sobelWithCells, [](GrayView image) { return TQ_Sobel(image, image.bounds(), 24); });

void sampleLine(benchmark::State& state)
{
    constexpr int kSamples = 1000;
    const GrayView image = frame();
    for ([[maybe_unused]] auto iteration : state) {
        // Steps of about one pixel along a slanted line, mostly at fractional positions. The last
        // sample is near (939, 340), still inside the frame; more samples or a steeper line must
        // stay inside too.
        for (int i = 0; i < kSamples; ++i)
            benchmark::DoNotOptimize(G_getPixel_f(image, TQPointF{0.94f, 0.34f} * static_cast<float>(i)));
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(sampleLine);

void barAngle(benchmark::State& state)
{
    const GrayView image = frame();
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(g_detectBarcodeAngle(image, image.bounds()));
}
BENCHMARK(barAngle);

void fftGrid(benchmark::State& state)
{
    const int side = static_cast<int>(state.range());
    // The tile starts at the frame's centre, where the symbol lies. With the larger side, 74, it
    // ends at (714, 434), well within the frame.
    const GrayView tile = frame().view().cropped({kWidth / 2, kHeight / 2, side, side});
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(fft2d_byte_float(tile, 100));
}
BENCHMARK(fftGrid)->Arg(48)->Arg(74);

} // namespace
} // namespace skaldo
