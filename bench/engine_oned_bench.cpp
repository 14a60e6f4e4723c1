#include "engine/code_mask.h"
#include "support/engine/render.h"
#include "textures.h"

#include <skaldo/engine.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace skaldo {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr TQCodeMask kLinearFamilies = kCodeMaskLinearGroup & ~(kCodeMaskPDF417 | kCodeMaskDataBar | kCodeMaskPostal);

GrayImage frameWith(int symbology, std::string_view data)
{
    const GrayImage symbol = test::render(symbology, data, {.moduleSize = 3, .tilt = 5, .blur = 0.8f});
    GrayImage frame(kWidth, kHeight, kWhite);
    test::paste(frame, symbol, {(kWidth - symbol.width()) / 2, (kHeight - symbol.height()) / 2});
    return frame;
}

/** Every line is cut into hundreds of elements, and many of them look like quiet zones. */
GrayImage randomCheckers()
{
    return test::randomCheckers(kWidth, kHeight, std::minstd_rand::default_seed);
}

void linearScan(benchmark::State& state, const GrayImage& frame, TQCodeMask families = kLinearFamilies)
{
    TQB_setActiveCodes(families);
    for ([[maybe_unused]] auto iteration : state) {
        std::uint8_t* result = nullptr;
        state.counters["read"] = TQB_scanGrayscaleImage(frame.pixels().data(), kWidth, kHeight, &result) > 0;
        std::free(result);
    }
}

// The first ends the lines with its first read; the second is compared across all of them.
BENCHMARK_CAPTURE(linearScan, code128, frameWith(BARCODE_CODE128, "Code 128"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(linearScan, ean13, frameWith(BARCODE_EANX, "400638133393"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(linearScan, randomCheckers, randomCheckers())->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(linearScan, dataBarExpanded, frameWith(BARCODE_DBAR_EXP, "[10]AB[21]7"), kCodeMaskDataBar)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(linearScan, dataBarInCheckers, randomCheckers(), kCodeMaskDataBar)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(linearScan, royalMail, frameWith(BARCODE_RM4SCC, "SN34RD1A"), kCodeMaskPostal)
    ->Unit(benchmark::kMillisecond);

/** The argument is the effort level, with lines at every angle of the level. */
void effortInCheckers(benchmark::State& state, TQCodeMask families)
{
    static const GrayImage frame = randomCheckers();
    TQB_setLevel(static_cast<int>(state.range(0)));
    TQB_setDirection(kDirectionOmni);
    linearScan(state, frame, families);
    TQB_setLevel(2);
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical);
}

BENCHMARK_CAPTURE(effortInCheckers, linear, kLinearFamilies)
    ->ArgName("level")
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(effortInCheckers, dataBar, kCodeMaskDataBar)
    ->ArgName("level")
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond);

/**
 * A camera frame without a symbol, with every family that is read along lines, PDF417 and DataBar among them: the
 * argument is the effort level. What each level costs where nothing is read is what every frame before a read costs.
 */
void effortWithoutSymbol(benchmark::State& state, const GrayImage& frame)
{
    TQB_setLevel(static_cast<int>(state.range(0)));
    linearScan(state, frame, kCodeMaskLinearGroup);
    TQB_setLevel(2);
}

BENCHMARK_CAPTURE(effortWithoutSymbol, ordinaryFrame, bench::ordinaryFrame(kWidth, kHeight))
    ->ArgName("level")
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skaldo
