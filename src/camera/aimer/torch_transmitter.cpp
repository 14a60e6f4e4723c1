#include "camera/aimer/torch_transmitter.h"

#include "camera/aimer/link_tables.h"

#include <algorithm>
#include <utility>

namespace skaldo::kr7 {

Pulses pulsesOf(const KR7CommandFrame& frame, Seconds bitTime, const PulseSettings& settings)
{
    const Seconds unit = bitTime * settings.cmdSpeedMultiplier;
    Pulses pulses{bitTime + settings.wakeupDelay, bitTime};
    for (const bool bit : frame.bits) {
        pulses.push_back(bit ? 2 * unit : unit);
        pulses.push_back(unit / 2);
    }
    return pulses;
}

Pulses pulsesOfSymbols(std::span<const std::uint8_t> symbols)
{
    constexpr Seconds kStart{0.05};
    constexpr Seconds kLitUnit{0.004};
    constexpr Seconds kDarkUnit{0.011};
    constexpr Seconds kClosingPulse{0.03};

    Pulses pulses{kStart, kStart};
    for (const std::uint8_t symbol : symbols) {
        for (const int width : cTable.at(symbol))
            pulses.push_back(width * (pulses.size() % 2 == 0 ? kLitUnit : kDarkUnit));
    }
    pulses.push_back(kClosingPulse);
    return pulses;
}

TorchTransmitter::~TorchTransmitter()
{
    if (isSending())
        device_->setTorchLevel(0);
}

void TorchTransmitter::send(Pulses pulses, float level, Task completion)
{
    pulses_ = std::move(pulses);
    next_ = 0;
    level_ = level;
    completion_ = std::move(completion);
    streamNextElement();
}

void TorchTransmitter::streamNextElement()
{
    const Seconds start = uptime();
    const bool isOver = next_ == pulses_.size();
    if (next_ % 2 == 1) {
        device_->setTorchLevel(0);
        lastPulseEnd_ = uptime();
    } else if (!isOver) {
        device_->setTorchLevel(level_);
    }

    if (isOver) {
        std::exchange(completion_, nullptr)();
        return;
    }
    // The time that the torch took to switch is part of the element.
    timer_.start(std::max(pulses_[next_++] - (uptime() - start), Seconds{}), [this] { streamNextElement(); });
}

} // namespace skaldo::kr7
