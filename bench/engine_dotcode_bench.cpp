/*
 * Times DotCode scans of a small symbol, a large one and a screen of dots that is no symbol,
 * placed in the middle of a white frame. Drawing is done before the timed loop, so it does not
 * count.
 */
#include "support/engine/render.h"

#include <skaldo/engine.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace skaldo {
namespace {

GrayImage smallSymbol()
{
    return test::render(BARCODE_DOTCODE, "a small symbol", {.moduleSize = 8, .tilt = 20, .blur = 1});
}

GrayImage largeSymbol()
{
    return test::render(BARCODE_DOTCODE, std::string(250, 'x'), {.moduleSize = 6, .blur = 0.6f});
}

/** A grid of dots without end. */
GrayImage dotScreen()
{
    // Dots sit where x + y is even, and the remainder leaves out one in five: row 0 skips x = 0
    // and 10 but sets 2, 4, 6 and 8. At 7 pixels a module the screen is 1190 x 700, which still
    // fits the frame.
    BitMatrix dots(170, 100);
    for (int y = 0; y < dots.height(); ++y) {
        for (int x = y % 2; x < dots.width(); x += 2)
            dots.set(x, y, (x + 2 * y) % 5 != 0);
    }
    return test::draw(dots, {.moduleSize = 7, .margin = 0, .blur = 1});
}

void dotCodeScan(benchmark::State& state, GrayImage (*makePicture)())
{
    GrayImage frame(1280, 720, kWhite);
    const GrayImage picture = makePicture();
    test::paste(frame, picture, {(frame.width() - picture.width()) / 2, (frame.height() - picture.height()) / 2});
    TQB_setActiveCodes(kCodeMaskDotCode);
    for ([[maybe_unused]] auto iteration : state) {
        std::uint8_t* result = nullptr;
        state.counters["read"] =
            TQB_scanGrayscaleImage(frame.pixels().data(), frame.width(), frame.height(), &result) > 0;
        std::free(result);
    }
}

BENCHMARK_CAPTURE(dotCodeScan, smallSymbol, smallSymbol)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dotCodeScan, largeSymbol, largeSymbol)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dotCodeScan, dotScreen, dotScreen)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skaldo
