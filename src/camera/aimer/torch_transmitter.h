#pragma once

#include "camera/aimer/command_frame.h"
#include "camera/aimer/link_settings.h"
#include "platform/timer.h"

#include <skaldo/camera.h>

#include <memory>
#include <span>
#include <vector>

namespace skaldo::kr7 {

/** How long the torch is on and off, in turn, beginning with on. */
using Pulses = std::vector<Seconds>;

/** A wake-up pulse, then a pulse of one bit time for each 0 and of two for each 1. They end with a gap. */
Pulses pulsesOf(const KR7CommandFrame& frame, Seconds bitTime, const PulseSettings& settings);

/** A start pulse, the elements of the symbols, and a closing pulse. */
Pulses pulsesOfSymbols(std::span<const std::uint8_t> symbols);

/** Plays pulses on a camera's torch, from the main queue. It leaves the torch off. */
class TorchTransmitter {
public:
    explicit TorchTransmitter(std::shared_ptr<CameraDevice> device) : device_(std::move(device)) {}
    ~TorchTransmitter();

    /** The first pulse begins at once. The completion may destroy this. */
    void send(Pulses pulses, float level, Task completion);
    bool isSending() const { return completion_ != nullptr; }

    /** The uptime() at which the torch last went off. */
    Seconds lastPulseEnd() const { return lastPulseEnd_; }

private:
    void streamNextElement();

    const std::shared_ptr<CameraDevice> device_;
    Pulses pulses_;
    std::size_t next_ = 0;
    float level_ = 0;
    Task completion_;
    Seconds lastPulseEnd_{};
    Timer timer_;
};

} // namespace skaldo::kr7
