/*
 * Times QR scans of a small symbol, the largest one, a Micro QR symbol and a plaid that imitates
 * finders. qrScan draws the picture into a white frame and sets the family before the timed loop,
 * so the loop holds just the scan and the release of its result.
 */
#include "support/engine/render.h"

#include <skaldo/engine.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

namespace skaldo {
namespace {

GrayImage smallSymbol()
{
    return test::render(BARCODE_QRCODE, "a small symbol", {.moduleSize = 6, .tilt = 20, .blur = 1});
}

GrayImage largestSymbol()
{
    // Version 40 has 177 modules a side, 531 pixels at this module size, out of the frame's 720
    // rows.
    return test::render(BARCODE_QRCODE, "the largest symbol", {.option2 = 40, .moduleSize = 3, .blur = 0.6f});
}

GrayImage microSymbol()
{
    // Goes through the same kCodeMaskQR as the full-size symbols.
    return test::render(BARCODE_MICROQR, "MICRO", {.moduleSize = 6, .tilt = 20, .blur = 1});
}

/** Every row and column looks like a finder. */
GrayImage plaid()
{
    // Runs of 1:1:3:1:1 and a separator. Where the row's digit is 0 the row shows the pattern
    // itself, 10111010; where it is 1, the inverse, 01000101. Columns behave alike.
    constexpr std::string_view kPattern = "10111010";
    BitMatrix modules(280, 140);
    for (int y = 0; y < modules.height(); ++y) {
        for (int x = 0; x < modules.width(); ++x)
            modules.set(x, y, kPattern[x % kPattern.size()] != kPattern[y % kPattern.size()]);
    }
    return test::draw(modules);
}

void qrScan(benchmark::State& state, GrayImage (*picture)())
{
    GrayImage frame(1280, 720, kWhite);
    test::paste(frame, picture(), {});
    TQB_setActiveCodes(kCodeMaskQR);
    for ([[maybe_unused]] auto iteration : state) {
        std::uint8_t* result = nullptr;
        state.counters["read"] =
            TQB_scanGrayscaleImage(frame.pixels().data(), frame.width(), frame.height(), &result) > 0;
        std::free(result);
    }
}

BENCHMARK_CAPTURE(qrScan, smallSymbol, smallSymbol)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(qrScan, largestSymbol, largestSymbol)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(qrScan, microSymbol, microSymbol)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(qrScan, plaid, plaid)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skaldo
