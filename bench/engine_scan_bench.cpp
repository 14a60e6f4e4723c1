// A whole scan with every family on, as a camera frame meets it: how it grows with the picture, what it holds at its
// peak, how concurrent scans share the processors, and what the worst textures cost beside an ordinary frame.

#include "textures.h"

#include "support/engine/render.h"

#include <skaldo/engine.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// Counts the bytes held through operator new, which is how the engine allocates, so that a scan's peak can be read.
namespace {

std::atomic<std::size_t> gHeld{0};
std::atomic<std::size_t> gPeak{0};

constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t held = gHeld.fetch_add(size, std::memory_order_relaxed) + size;
    for (std::size_t peak = gPeak.load(std::memory_order_relaxed); held > peak;)
        gPeak.compare_exchange_weak(peak, held, std::memory_order_relaxed);
    return block + kHeader;
}

void release(void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    gHeld.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void operator delete(void* pointer) noexcept
{
    release(pointer);
}
void operator delete[](void* pointer) noexcept
{
    release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept
{
    release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept
{
    release(pointer);
}

namespace skaldo {
namespace {

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;

/** A small symbol in the middle of an ordinary frame. */
GrayImage frameWithSymbol(int width, int height)
{
    GrayImage frame = bench::ordinaryFrame(width, height);
    const GrayImage symbol = test::render(BARCODE_QRCODE, "https://example.com/a/b", {.moduleSize = 5, .tilt = 10});
    test::paste(frame, symbol, {(width - symbol.width()) / 2, (height - symbol.height()) / 2});
    return frame;
}

GrayImage whiteNoise()
{
    return bench::whiteNoise(kFrameWidth, kFrameHeight);
}

GrayImage stripes(int period, float degrees)
{
    return bench::stripes(kFrameWidth, kFrameHeight, period, degrees);
}

GrayImage checkerboard(int size)
{
    return bench::checkerboard(kFrameWidth, kFrameHeight, size);
}

int scanOnce(const GrayImage& frame)
{
    std::uint8_t* result = nullptr;
    const int length = TQB_scanGrayscaleImage(frame.pixels().data(), frame.width(), frame.height(), &result);
    std::free(result);
    return length;
}

void everyFamily()
{
    TQB_setActiveCodes(kCodeMaskAll);
}

/** Time against pixel count: the counter "ns/pixel" should stay flat from a phone frame up to 5000x5000. */
void scanBySize(benchmark::State& state)
{
    everyFamily();
    const GrayImage frame = frameWithSymbol(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int read = 0;
    for ([[maybe_unused]] auto iteration : state)
        read = scanOnce(frame) > 0;
    const double pixels = static_cast<double>(frame.width()) * frame.height();
    state.counters["read"] = read;
    state.counters["ns/pixel"] =
        benchmark::Counter(pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(scanBySize)
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({3000, 3000})
    ->Args({5000, 5000})
    ->Unit(benchmark::kMillisecond);

/** The most that one scan holds at once beyond the caller's picture, in bytes a pixel. */
void peakMemory(benchmark::State& state)
{
    everyFamily();
    const GrayImage frame = frameWithSymbol(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t peak = 0;
    for ([[maybe_unused]] auto iteration : state) {
        TQB_cleanupLib(); // so that the scan allocates every buffer anew, and none comes from the spares
        const std::size_t before = gHeld.load();
        gPeak.store(before);
        scanOnce(frame);
        peak = std::max(peak, gPeak.load() - before);
    }
    state.counters["bytes/pixel"] = static_cast<double>(peak) / (static_cast<double>(frame.width()) * frame.height());
}

BENCHMARK(peakMemory)->Args({1280, 720})->Args({5000, 5000})->Unit(benchmark::kMillisecond)->Iterations(2);

/** Frames a second of all threads together: with eight threads, close to eight times one thread's. */
void concurrentScans(benchmark::State& state)
{
    if (state.thread_index() == 0)
        everyFamily();
    const GrayImage frame = frameWithSymbol(kFrameWidth, kFrameHeight);
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(scanOnce(frame));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(concurrentScans)->ThreadRange(1, 8)->UseRealTime()->Unit(benchmark::kMillisecond);

/** Textures against an ordinary frame without a symbol, at the default level: compare the times. */
void texture(benchmark::State& state, GrayImage (*picture)())
{
    everyFamily();
    const GrayImage frame = picture();
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(scanOnce(frame));
}

BENCHMARK_CAPTURE(texture, ordinaryFrame, [] {
    return bench::ordinaryFrame(kFrameWidth, kFrameHeight);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture, whiteNoise, whiteNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture, stripesAcross2, [] { return stripes(2, 0); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture, stripesAcross6, [] { return stripes(6, 0); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture, stripesDown4, [] { return stripes(4, 90); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture, stripesDiagonal5, [] { return stripes(5, 45); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture, checkerboard2, [] { return checkerboard(2); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture, checkerboard5, [] { return checkerboard(5); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture, checkerboard16, [] { return checkerboard(16); })->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skaldo
