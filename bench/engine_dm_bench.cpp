/*
 * Times Data Matrix scans in two ways. dataMatrixScan reads symbols, or a random grid, in a fixed
 * white frame at two effort levels, while dataMatrixBySize scans whole textures at growing sides,
 * with and without the thorough flag. Both prepare the picture and the engine's settings before
 * the timed loop, as the scan call itself takes neither level nor flags. The settings stay in the
 * engine from one benchmark to the next, so whoever changes them must mind the others.
 */
#include "textures.h"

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
    // The encoder's number for the size, needed because this short text would otherwise get a much
    // smaller symbol.
    constexpr int kSize144x144 = 24;
    return test::render(BARCODE_DATAMATRIX, "the largest symbol", {.option2 = kSize144x144, .blur = 0.7f});
}

/** Every seed takes it for a symbol. */
GrayImage randomModules()
{
    // Left at its default seed, so the modules are the same in every run and times can be
    // compared.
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
        // Starts as null in each pass, so that the release below is harmless if the scan hands
        // nothing out.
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

void scanOnce(const GrayImage& frame)
{
    std::uint8_t* result = nullptr;
    TQB_scanGrayscaleImage(frame.pixels().data(), frame.width(), frame.height(), &result);
    std::free(result);
}

/** Time against pixel count at each level: the counter "ns/pixel" should stay flat as the side grows. */
void dataMatrixBySize(benchmark::State& state, GrayImage (*picture)(int side))
{
    const GrayImage frame = picture(static_cast<int>(state.range(1)));
    // The ranges follow the order of Args in bySizeAndLevel: 0 is the level, 1 the side, 2 the
    // thorough flag.
    TQB_setActiveCodes(kCodeMaskDataMatrix);
    TQB_setFlags(kCodeMaskDataMatrix, state.range(2) != 0 ? kDataMatrixFlagThorough : 0);
    // A scan at the lowest level first, so that the buffers of this size and the tables are there already.
    TQB_setLevel(1);
    // This matters because bySizeAndLevel asks for a single iteration: without it, the one timed
    // scan would also pay for the set-up.
    scanOnce(frame);
    TQB_setLevel(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto iteration : state)
        scanOnce(frame);
    // dataMatrixScan sets the level but not the flags, so a flag left on here would change its
    // times.
    TQB_setFlags(kCodeMaskDataMatrix, 0);
    const double pixels = static_cast<double>(frame.width()) * frame.height();
    // The rate divides by the time of one scan and the inversion turns it over. For a side of
    // 1000, the value is 0.001; a scan of 0.05 s gives a rate of 0.02, shown as 50 ns a pixel.
    state.counters["ns/pixel"] =
        benchmark::Counter(pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/** Every level up to the largest picture, with and without the thorough flag. The highest levels take minutes. */
void bySizeAndLevel(benchmark::internal::Benchmark* benchmark)
{
    // One iteration keeps the run bearable: the loops below make 2 x 5 x 5 = 50 cases for each
    // picture.
    benchmark->ArgNames({"level", "side", "thorough"})->Unit(benchmark::kMillisecond)->Iterations(1);
    for (int thorough : {0, 1}) {
        for (int level = 1; level <= 5; ++level) {
            for (int side : {500, 1000, 2000, 4000, 5000})
                benchmark->Args({level, side, thorough});
        }
    }
}

// The benchmark takes a plain function of the side, so the radius has to be a template argument.
template <int Radius>
GrayImage grainOfRadius(int side)
{
    return bench::grain(side, side, Radius);
}

BENCHMARK_CAPTURE(dataMatrixBySize, ordinaryFrame, [](int side) {
    return bench::ordinaryFrame(side, side);
})->Apply(bySizeAndLevel);
BENCHMARK_CAPTURE(dataMatrixBySize, whiteNoise, [](int side) {
    return bench::whiteNoise(side, side);
})->Apply(bySizeAndLevel);
BENCHMARK_CAPTURE(dataMatrixBySize, stripes2, [](int side) {
    return bench::stripes(side, side, 2, 30);
})->Apply(bySizeAndLevel);
BENCHMARK_CAPTURE(dataMatrixBySize, checkerboard2, [](int side) {
    return bench::checkerboard(side, side, 2);
})->Apply(bySizeAndLevel);
BENCHMARK_CAPTURE(dataMatrixBySize, grain1, grainOfRadius<1>)->Apply(bySizeAndLevel);
BENCHMARK_CAPTURE(dataMatrixBySize, grain2, grainOfRadius<2>)->Apply(bySizeAndLevel);
BENCHMARK_CAPTURE(dataMatrixBySize, grain3, grainOfRadius<3>)->Apply(bySizeAndLevel);
BENCHMARK_CAPTURE(dataMatrixBySize, grain4, grainOfRadius<4>)->Apply(bySizeAndLevel);
BENCHMARK_CAPTURE(dataMatrixBySize, greyPage, [](int side) {
    return bench::greyPage(side, side);
})->Apply(bySizeAndLevel);

BENCHMARK_CAPTURE(dataMatrixScan, smallSymbol, smallSymbol)->Apply(atTwoLevels);
BENCHMARK_CAPTURE(dataMatrixScan, largestSymbol, largestSymbol)->Apply(atTwoLevels);
BENCHMARK_CAPTURE(dataMatrixScan, randomModules, randomModules)->Apply(atTwoLevels);

} // namespace
} // namespace skaldo
