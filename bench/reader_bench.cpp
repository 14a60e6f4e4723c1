/*
 * Measures how fast a session takes in bytes that arrive in chunks of at most 1024. PlainCopy
 * gives the baseline, while three others build one large input and hand it to feedSession, which
 * pushes it through a single session again and again. ReadsAmongStrays goes on to the delegate
 * behind a SkaldoReader and sets up a new session and reader in every pass.
 */
#include "platform/bytes.h"
#include "reader/skaldo_reader.h"
#include "support/platform/run_queues.h"
#include "support/reader/direct_connector.h"
#include "support/reader/frames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace skaldo::test {
namespace {

constexpr std::size_t kChunkSize = 1024;
constexpr std::int64_t kMegabyte = 1 << 20;

template <typename Consumer>
void inChunks(std::string_view bytes, Consumer consume)
{
    // For 2500 bytes the consumer gets 1024, 1024 and 452; for none it is not called. The min is
    // needed because remove_prefix must not go past the end, whereas substr shortens its count by
    // itself.
    for (; !bytes.empty(); bytes.remove_prefix(std::min(kChunkSize, bytes.size())))
        consume(asBytes(bytes.substr(0, kChunkSize)));
}

void feedSession(benchmark::State& state, const std::string& bytes)
{
    // Built once and outside the timing, so whatever state the session keeps carries over from one
    // pass to the next.
    const auto delegate = std::make_shared<QSKSkaldoSystemDelegate>();
    const auto rig = DirectConnector::makeSession(delegate);
    for (auto _ : state)
        inChunks(bytes, [&](auto chunk) { rig.input->didReadData(chunk); });
    state.SetBytesProcessed(state.iterations() * std::ssize(bytes));
}

/** What ImageTail is measured against: the same chunks, copied into a new buffer of the right size. */
void PlainCopy(benchmark::State& state)
{
    const std::string bytes(state.range(0), 'x');
    for (auto _ : state) {
        // Declared inside the loop so that every pass pays for its own allocation.
        std::vector<std::uint8_t> copy;
        copy.reserve(bytes.size());
        inChunks(bytes, [&](auto chunk) { copy.insert(copy.end(), chunk.begin(), chunk.end()); });
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

/** The tail is no image file, so decoding it costs nothing. */
void ImageTail(benchmark::State& state)
{
    feedSession(state, binaryResultFrame(1, kStatusImage, std::string(state.range(0), 'x')));
}

void TextPayload(benchmark::State& state)
{
    feedSession(state, resultFrame(1, kStatusReadString, std::string(state.range(0), 'x')));
}

void OffProtocolBytes(benchmark::State& state)
{
    feedSession(state, std::string(state.range(0), 'x'));
}

/** From the bytes of whole reads to the application's delegate, among as many parts that never complete. */
void ReadsAmongStrays(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    std::string bytes;
    // With a count of 3 the reads have ids 1 to 3 and the strays 4 to 6, so a stray never shares
    // an id with a read.
    for (int id = 1; id <= count; ++id)
        bytes += resultFrame(count + id, kStatusReadString, "stray") + readFrames(id, "0109501101530003");

    const auto delegate = std::make_shared<QMRReaderDeviceDelegate>();
    for (auto _ : state) {
        const auto rig = DirectConnector::makeSession({});
        const auto reader = SkaldoReader::withSession(rig.session);
        reader->setDelegate(delegate);
        inChunks(bytes, [&](auto chunk) { rig.input->didReadData(chunk); });
        runUntilIdle();
    }
    // Only the whole reads count as items; the strays add to the time alone.
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(PlainCopy)->Arg(kMegabyte)->Arg(5 * kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(ImageTail)->Arg(kMegabyte)->Arg(5 * kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(TextPayload)->Arg(kMegabyte)->Arg(5 * kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(OffProtocolBytes)->Arg(kMegabyte)->Arg(5 * kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadsAmongStrays)->Arg(1000)->Arg(10'000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skaldo::test
