#include "camera/capture/frame_decoder.h"
#include "platform/camera/video_frame.h"
#include "platform/task_queue.h"
#include "support/camera/fake_phone.h"
#include "support/engine/render.h"
#include "support/platform/run_queues.h"
#include "support/platform/temporary_folders.h"
#include "support/reader/recorders.h"

#include <skaldo/main_queue.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <future>

namespace skaldo::test {
namespace {

using Stopwatch = std::chrono::steady_clock;

/** A 1280 x 720 frame as a camera gives it: slightly tilted, soft and noisy. */
VideoFrame frameOf(int symbology, std::string_view data)
{
    const Image scene =
        toImage(render(symbology, data, {.moduleSize = 5, .margin = 700, .tilt = 7, .blur = 1, .noise = 4}));
    return frameOfPicture(
        toPicture(cropImage(scene, (scene.width() - 1280) / 2, (scene.height() - 720) / 2, 1280, 720)));
}

/** A camera reader in a continuous scan for the common symbologies, whose frames the benchmark sends. */
class ScanningReader {
public:
    explicit ScanningReader(std::initializer_list<std::string_view> commands = {})
    {
        phone_.camera->sendsFramesByItself = false;
        reader_->setDelegate(recorder_);
        reader_->connectWithCompletion({});
        runMainQueueUntil([&] { return reader_->connectionState() == ConnectionState::Connected; });
        for (const auto symbology : {Symbology::QR, Symbology::DataMatrix, Symbology::Code128, Symbology::UpcEan})
            reader_->setSymbology(symbology, true);
        for (const std::string_view command : commands)
            ask(command);
        for (const auto* command : {"SET TRIGGER.TYPE 5", "TRIGGER ON"})
            ask(command);
    }

    void ask(std::string_view command)
    {
        bool answered = false;
        reader_->skaldoSystem().sendCommand(command, [&](const QSKResponse&) { answered = true; });
        runMainQueueUntil([&] { return answered; });
    }

    void send(const VideoFrame& frame) { phone_.camera->sendFrame(frame); }

    /** Whether the application was called back. */
    bool read(const VideoFrame& frame)
    {
        recorder_->reads.clear();
        send(frame);
        return runMainQueueUntil([&] { return !recorder_->reads.empty(); });
    }

private:
    static bool runMainQueueUntil(const std::function<bool()>& condition)
    {
        while (!condition()) {
            if (!drainMainQueue(kPatience))
                return false;
        }
        return true;
    }

    TemporaryFolders folders_;
    FakePhone phone_;
    const std::shared_ptr<ReaderRecorder> recorder_ = std::make_shared<ReaderRecorder>();
    const std::shared_ptr<QMRReaderDevice> reader_ =
        QMRReaderDevice::readerOfDeviceCameraWithCameraMode(CameraMode::NoAimer, kPreviewOptionDefaults);
};

/** Times a piece of work over and over: on the wall clock, and in processor time of all threads. */
class Timings {
public:
    bool measure(const std::function<bool()>& work)
    {
        const std::clock_t cpuStart = std::clock();
        const auto start = Stopwatch::now();
        const bool succeeded = work();
        wall_.emplace_back(Stopwatch::now() - start);
        cpu_.emplace_back(static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        return succeeded;
    }

    Seconds last() const { return wall_.back(); }
    double wallMilliseconds() const { return medianMilliseconds(wall_); }
    double cpuMilliseconds() const { return medianMilliseconds(cpu_); }

private:
    static double medianMilliseconds(std::vector<Seconds> times)
    {
        const auto middle = times.begin() + std::ssize(times) / 2;
        std::ranges::nth_element(times, middle);
        return middle->count() * 1000;
    }

    std::vector<Seconds> wall_;
    std::vector<Seconds> cpu_;
};

bool decodes(const VideoFrame& frame)
{
    return !scanGrayscale(frame.luma, frame.lumaStride, frame.height).empty();
}

/** The engine on a worker thread, as the reader runs it, with the wait for its answer. */
bool decodesOnWorker(const VideoFrame& frame)
{
    std::promise<bool> decoded;
    TaskQueue::background().async([&] { decoded.set_value(decodes(frame)); });
    return decoded.get_future().get();
}

/**
 * From a frame's arrival to the application's callback, against the engine alone on the same frame, in turns. A read
 * changes threads four times, so on a busy machine the added wall time is mostly the scheduler's.
 */
void frameToCallback(benchmark::State& state, int symbology, std::string_view data)
{
    const VideoFrame frame = frameOf(symbology, data);
    ScanningReader reader;
    Timings engine;
    Timings worker;
    Timings whole;
    for (auto _ : state) {
        if (!engine.measure([&] { return decodes(frame); }) ||
            !worker.measure([&] { return decodesOnWorker(frame); }) ||
            !whole.measure([&] { return reader.read(frame); })) {
            state.SkipWithError("the frame is not read");
            return;
        }
        state.SetIterationTime(whole.last().count());
    }
    state.counters["engine_ms"] = engine.wallMilliseconds();
    state.counters["added_percent"] = 100 * (whole.wallMilliseconds() / engine.wallMilliseconds() - 1);
    state.counters["added_cpu_percent"] = 100 * (whole.cpuMilliseconds() / engine.cpuMilliseconds() - 1);
    // What is left when the engine, too, runs on a worker.
    state.counters["added_to_worker_percent"] = 100 * (whole.wallMilliseconds() / worker.wallMilliseconds() - 1);
}

/** A command's round trip through the main queue, while frames without a code keep the highest effort busy. */
void commandDuringSlowDecodes(benchmark::State& state)
{
    const VideoFrame frame = frameOf(BARCODE_PHARMA, "12345");
    ScanningReader reader({"SET DECODER.EFFORT 5", "SET DECODER.THREADS-USED 1"});
    for (auto _ : state) {
        reader.send(frame);
        reader.ask("GET DEVICE.TYPE");
    }

    Timings decode;
    decode.measure([&] { return decodes(frame); });
    state.counters["decode_ms"] = decode.wallMilliseconds();
}

constexpr std::string_view kAddress = "https://example.org/01/09506000134352";

BENCHMARK_CAPTURE(frameToCallback, qr, BARCODE_QRCODE, kAddress)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameToCallback, data_matrix, BARCODE_DATAMATRIX, kAddress)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameToCallback, ean13, BARCODE_EANX, "950600013435")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(commandDuringSlowDecodes)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skaldo::test
