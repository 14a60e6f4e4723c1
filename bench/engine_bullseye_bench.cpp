/*
 * Times scans of a white 1280 x 720 frame with a drawn picture in the middle, for the two families
 * with a bull's-eye, Aztec and MaxiCode. The picture is a function that runs before the timed
 * loop, so the time covers the scan and the release of its result. The scan call takes no family,
 * so the family must be set in the engine first. The counter "read" holds the outcome of the last
 * scan.
 */
#include "support/engine/render.h"

#include <skaldo/engine.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace skaldo {
namespace {

GrayImage smallAztec()
{
    return test::render(BARCODE_AZTEC, "a small symbol", {.moduleSize = 6, .tilt = 20, .blur = 1});
}

GrayImage largestAztec()
{
    // So short a text would get a small symbol by itself; option2 forces the size.
    return test::render(BARCODE_AZTEC, "the largest symbol", {.option2 = 36, .moduleSize = 3, .blur = 0.6f});
}

/** Bull's-eyes side by side, each of which claims to be the largest symbol. */
GrayImage aztecCores()
{
    constexpr int kCore = 17;
    const BitMatrix symbol = test::encodeModules(BARCODE_AZTEC, "core", {.option2 = 36});
    const int corner = (symbol.width() - kCore) / 2;
    // The remainders repeat the cut-out core: module (20, 18) copies core module (3, 1). The grid
    // holds 16 x 8 whole cores, then 8 columns and 4 rows of partial ones.
    BitMatrix modules(280, 140);
    for (int y = 0; y < modules.height(); ++y) {
        for (int x = 0; x < modules.width(); ++x)
            modules.set(x, y, symbol.get(corner + x % kCore, corner + y % kCore));
    }
    return test::draw(modules);
}

GrayImage maxiCode()
{
    return test::render(BARCODE_MAXICODE, "a parcel", {.moduleSize = 12, .tilt = 20, .blur = 1});
}

void bullseyeScan(benchmark::State& state, TQCodeMask family, GrayImage (*picture)())
{
    GrayImage frame(1280, 720, kWhite);
    const GrayImage symbol = picture();
    test::paste(frame, symbol, {(frame.width() - symbol.width()) / 2, (frame.height() - symbol.height()) / 2});
    TQB_setActiveCodes(family);
    for ([[maybe_unused]] auto iteration : state) {
        std::uint8_t* result = nullptr;
        state.counters["read"] =
            TQB_scanGrayscaleImage(frame.pixels().data(), frame.width(), frame.height(), &result) > 0;
        std::free(result);
    }
}

BENCHMARK_CAPTURE(bullseyeScan, smallAztec, kCodeMaskAztec, smallAztec)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bullseyeScan, largestAztec, kCodeMaskAztec, largestAztec)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bullseyeScan, aztecCores, kCodeMaskAztec, aztecCores)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bullseyeScan, maxiCode, kCodeMaskMaxiCode, maxiCode)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skaldo
