#include "camera/capture/frame_decoder.h"
#include "platform/camera/video_frame.h"
#include "support/camera/fake_phone.h"
#include "support/engine/render.h"
#include "support/platform/run_queues.h"
#include "support/platform/temporary_folders.h"
#include "support/reader/recorders.h"

#include <skaldo/main_queue.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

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

double medianMilliseconds(std::vector<Seconds> times)
{
    const auto middle = times.begin() + std::ssize(times) / 2;
    std::ranges::nth_element(times, middle);
    return middle->count() * 1000;
}

/** From a frame's arrival to the application's callback, against the engine alone on the same frame, in turns. */
void frameToCallback(benchmark::State& state, int symbology, std::string_view data)
{
    const VideoFrame frame = frameOf(symbology, data);
    ScanningReader reader;
    std::vector<Seconds> engineTimes;
    std::vector<Seconds> readerTimes;
    for (auto _ : state) {
        const auto start = Stopwatch::now();
        const bool decodes = !scanGrayscale(frame.luma, frame.lumaStride, frame.height).empty();
        const auto arrival = Stopwatch::now();
        if (!decodes || !reader.read(frame)) {
            state.SkipWithError("the frame is not read");
            return;
        }
        engineTimes.emplace_back(arrival - start);
        readerTimes.emplace_back(Stopwatch::now() - arrival);
        state.SetIterationTime(readerTimes.back().count());
    }
    const double engine = medianMilliseconds(engineTimes);
    const double whole = medianMilliseconds(readerTimes);
    state.counters["engine_ms"] = engine;
    state.counters["added_ms"] = whole - engine;
    state.counters["added_percent"] = 100 * (whole - engine) / engine;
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

    const auto start = Stopwatch::now();
    benchmark::DoNotOptimize(scanGrayscale(frame.luma, frame.lumaStride, frame.height));
    state.counters["decode_ms"] = medianMilliseconds({Stopwatch::now() - start});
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
