#pragma once

#include "camera/camera_frame.h"

#include <skaldo/camera.h>
#include <skaldo/engine_results.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace skaldo {

/** Frames are decoded only while Scanning or Decoding. */
enum class ScannerState {
    /** What a camera handler without a scanner answers. */
    None = -1,
    Idle = 0,
    Starting = 1,
    Scanning = 2,
    Decoding = 3,
    Stopping = 5,
};

/** The codes in a grayscale picture whose rows have no padding. The engine must have been set to give records. */
std::vector<TQResult> scanGrayscale(std::span<const std::uint8_t> pixels, int width, int height);

/**
 * Decodes one scanner's frames on the background queue, several at once. The first frame with a code makes the scanner
 * idle, becomes the last frame and is posted as kDecoderResultNotification. Call it on the main thread.
 */
class FrameDecoder : public std::enable_shared_from_this<FrameDecoder> {
public:
    explicit FrameDecoder(std::shared_ptr<LastFrame> lastFrame) : lastFrame_(std::move(lastFrame)) {}

    ScannerState state() const { return state_; }
    void setState(ScannerState state) { state_ = state; }

    /** Drops the frame unless the scanner is scanning and a thread is free. The frame must have a storage. */
    void offer(const VideoFrame& frame);

    /** Runs the completion once no decode runs: at once, or later on the main queue. It replaces one that waits. */
    void onDecoderStopped(std::function<void()> completion);

private:
    class Slot;

    void scanFrame(const VideoFrame& frame);
    /** Changes the state, unless it is one in which results are not wanted. */
    bool leaveActiveState(ScannerState next);
    void respondIfDecoderHasStopped();

    const std::shared_ptr<LastFrame> lastFrame_;
    std::atomic<ScannerState> state_ = ScannerState::Idle;
    std::atomic<int> runningDecodes_ = 0;
    std::function<void()> decoderStoppedCompletion_;
};

} // namespace skaldo
