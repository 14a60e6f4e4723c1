#include "support/engine/render.h"

#include <skaldo/engine.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

namespace skaldo {
namespace {

void scanEachIteration(benchmark::State& state, const GrayImage& frame)
{
    for ([[maybe_unused]] auto iteration : state) {
        std::uint8_t* result = nullptr;
        state.counters["read"] =
            TQB_scanGrayscaleImage(frame.pixels().data(), frame.width(), frame.height(), &result) > 0;
        std::free(result);
    }
}

/** The arguments are the encoder's symbology and the number of letters. */
void pdf417Scan(benchmark::State& state)
{
    const std::string letters(state.range(1), 'A');
    const GrayImage symbol =
        test::render(static_cast<int>(state.range(0)), letters, {.moduleSize = 3, .tilt = 3, .blur = 0.7f});
    GrayImage frame(1280, 720, kWhite);
    test::paste(frame, symbol, {(frame.width() - symbol.width()) / 2, (frame.height() - symbol.height()) / 2});
    TQB_setActiveCodes(kCodeMaskPDF417);
    scanEachIteration(state, frame);
}

BENCHMARK(pdf417Scan)
    ->ArgNames({"symbology", "letters"})
    ->ArgsProduct({{BARCODE_PDF417, BARCODE_PDF417COMP, BARCODE_MICROPDF417}, {20, 200}})
    ->Args({BARCODE_PDF417, 1500})
    ->Unit(benchmark::kMillisecond);

/** Bars of one to four pixels from top to bottom: every line across them holds patterns like a start or a stop. */
GrayImage uprightBars()
{
    std::minstd_rand random;
    GrayImage frame(1280, 720, kWhite);
    for (int x = 0; x < frame.width();) {
        const int bar = 1 + static_cast<int>(random() % 4);
        for (int y = 0; y < frame.height(); ++y) {
            for (int i = x; i < std::min(x + bar, frame.width()); ++i)
                frame(i, y) = kBlack;
        }
        x += bar + 1 + static_cast<int>(random() % 4);
    }
    return frame;
}

/** The argument is the effort level, with lines at every angle of the level. Nothing is there to read. */
void pdf417Effort(benchmark::State& state)
{
    static const GrayImage frame = uprightBars();
    TQB_setActiveCodes(kCodeMaskPDF417);
    TQB_setLevel(static_cast<int>(state.range(0)));
    TQB_setDirection(kDirectionOmni);
    scanEachIteration(state, frame);
    TQB_setLevel(2);
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical);
}

BENCHMARK(pdf417Effort)->ArgName("level")->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skaldo
