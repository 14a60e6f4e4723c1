#include "support/engine/render.h"

#include <skaldo/engine.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace skaldo {
namespace {

GrayImage frameAround(const GrayImage& picture)
{
    GrayImage frame(1280, 720, kWhite);
    test::paste(frame, picture, {(frame.width() - picture.width()) / 2, (frame.height() - picture.height()) / 2});
    return frame;
}

GrayImage smallSymbol()
{
    return test::render(BARCODE_DATAMATRIX, "a small symbol", {.moduleSize = 6, .tilt = 20, .blur = 1});
}

GrayImage largestSymbol()
{
    constexpr int kSize144x144 = 24;
    return test::render(BARCODE_DATAMATRIX, "the largest symbol", {.option2 = kSize144x144, .blur = 0.7f});
}

/** Every seed takes it for a symbol. */
GrayImage randomModules()
{
    std::minstd_rand random;
    BitMatrix modules(280, 140);
    for (int y = 0; y < modules.height(); ++y) {
        for (int x = 0; x < modules.width(); ++x)
            modules.set(x, y, random() % 2 == 0);
    }
    return test::draw(modules);
}

void dataMatrixScan(benchmark::State& state, GrayImage (*picture)())
{
    const GrayImage frame = frameAround(picture());
    TQB_setActiveCodes(kCodeMaskDataMatrix);
    TQB_setLevel(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto iteration : state) {
        std::uint8_t* result = nullptr;
        state.counters["read"] =
            TQB_scanGrayscaleImage(frame.pixels().data(), frame.width(), frame.height(), &result) > 0;
        std::free(result);
    }
}

void atTwoLevels(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("level")->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(dataMatrixScan, smallSymbol, smallSymbol)->Apply(atTwoLevels);
BENCHMARK_CAPTURE(dataMatrixScan, largestSymbol, largestSymbol)->Apply(atTwoLevels);
BENCHMARK_CAPTURE(dataMatrixScan, randomModules, randomModules)->Apply(atTwoLevels);

} // namespace
} // namespace skaldo
