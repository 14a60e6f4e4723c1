#include "camera/capture/frame_decoder.h"

#include "camera/decoder_result.h"
#include "camera/scanner_settings.h"
#include "platform/task_queue.h"

#include <skaldo/engine.h>
#include <skaldo/notification_center.h>

#include <cstdlib>
#include <utility>

namespace skaldo {
namespace {

// Of all scanners together: the decodes of one that has stopped still occupy their processors.
constinit std::atomic<int> activeThreads = 0;

bool isActive(ScannerState state)
{
    return state == ScannerState::Scanning || state == ScannerState::Decoding;
}

} // namespace

std::vector<TQResult> scanGrayscale(std::span<const std::uint8_t> pixels, int width, int height)
{
    std::uint8_t* records = nullptr;
    const int length = TQB_scanGrayscaleImage(pixels.data(), width, height, &records);
    // A read without data is handed out too, as a buffer of its own.
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> owner(records, &std::free);
    if (length < 1)
        return {};

    return TQResults::fromBuffer({records, static_cast<std::size_t>(length)}).value_or(TQResults{}).results;
}

/** Counts one decode as running for as long as it lives, however the decode ends. */
class FrameDecoder::Slot {
public:
    explicit Slot(std::shared_ptr<FrameDecoder> decoder) : decoder_(std::move(decoder))
    {
        ++activeThreads;
        ++decoder_->runningDecodes_;
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    ~Slot()
    {
        --activeThreads;
        if (--decoder_->runningDecodes_ == 0)
            TaskQueue::main().async([decoder = std::move(decoder_)] { decoder->respondIfDecoderHasStopped(); });
    }

    FrameDecoder& decoder() const { return *decoder_; }

private:
    std::shared_ptr<FrameDecoder> decoder_;
};

void FrameDecoder::offer(const VideoFrame& frame)
{
    if (activeThreads >= ScannerSettings::getMaxThreads() || !leaveActiveState(ScannerState::Decoding))
        return;
    TaskQueue::background().async([slot = std::make_shared<Slot>(shared_from_this()), frame]() mutable {
        std::exchange(slot, nullptr)->decoder().scanFrame(frame);
    });
}

void FrameDecoder::scanFrame(const VideoFrame& frame)
{
    if (!isActive(state_))
        return;
    // The engine takes no stride, so the padding of the rows is decoded as part of the picture.
    auto results = scanGrayscale(frame.luma, frame.lumaStride, frame.height);
    if (results.empty() || !leaveActiveState(ScannerState::Idle))
        return;

    lastFrame_->keep(frame);
    NotificationCenter::shared().post(kDecoderResultNotification, std::move(results));
}

bool FrameDecoder::leaveActiveState(ScannerState next)
{
    ScannerState current = state_;
    while (isActive(current)) {
        if (state_.compare_exchange_weak(current, next))
            return true;
    }
    return false;
}

void FrameDecoder::onDecoderStopped(std::function<void()> completion)
{
    decoderStoppedCompletion_ = std::move(completion);
    respondIfDecoderHasStopped();
}

void FrameDecoder::respondIfDecoderHasStopped()
{
    if (runningDecodes_ > 0)
        return;
    if (const auto completion = std::exchange(decoderStoppedCompletion_, nullptr))
        completion();
}

} // namespace skaldo
