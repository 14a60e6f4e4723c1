#include "support/engine/render.h"

#include <skaldo/engine.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace skaldo {
namespace {

/** The arguments are the encoder's symbology and the number of letters. */
void pdf417Scan(benchmark::State& state)
{
    const std::string letters(state.range(1), 'A');
    const GrayImage symbol =
        test::render(static_cast<int>(state.range(0)), letters, {.moduleSize = 3, .tilt = 3, .blur = 0.7f});
    GrayImage frame(1280, 720, kWhite);
    test::paste(frame, symbol, {(frame.width() - symbol.width()) / 2, (frame.height() - symbol.height()) / 2});
    TQB_setActiveCodes(kCodeMaskPDF417);
    for ([[maybe_unused]] auto iteration : state) {
        std::uint8_t* result = nullptr;
        state.counters["read"] =
            TQB_scanGrayscaleImage(frame.pixels().data(), frame.width(), frame.height(), &result) > 0;
        std::free(result);
    }
}

BENCHMARK(pdf417Scan)
    ->ArgNames({"symbology", "letters"})
    ->ArgsProduct({{BARCODE_PDF417, BARCODE_PDF417COMP, BARCODE_MICROPDF417}, {20, 200}})
    ->Args({BARCODE_PDF417, 1500})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skaldo
