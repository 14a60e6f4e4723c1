/*
 * Plays the far end of a link made of light. The camera's torch switches arrive in onTorch(),
 * which turns pulse lengths into bits; a pause or a wake-up pulse ends the command, and carryOut()
 * sorts it by its number of bits. An answer is worked out at once as a list of times at which the
 * light changes. The camera's cover function then asks isLit() for each frame, so nothing is
 * switched while the answer runs. All times are uptime().
 */
#include "support/camera/simulated_aimer.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;

// A pulse below 18 ms is a zero, one from 18 ms to below 50 ms is a one, and a longer one wakes
// the device up.
constexpr Seconds kMinWakeUpPulse = 50ms;
constexpr Seconds kMinOnePulse = 18ms;
constexpr Seconds kMaxGap = 15ms;

// No whole number of milliseconds, so that no edge of an answer falls on the very instant of a frame.
constexpr Seconds kAnswerDelay = 30.08ms;
// Two frames at 240 frames a second, about 8.33 ms.
constexpr Seconds kUnit{2.0 / 240};

constexpr Seconds kBlinkDelay = 36ms;
constexpr Seconds kBlinkSlot = 14.8185ms;

// The positions in these tables are the numbers that commands and answers carry, so the order
// matters.
constexpr int kIntensities[] = {0, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 68, 76, 84, 92, 100};
constexpr int kIlluminations[] = {0, 32, 40, 48, 56, 64, 80, 100};
constexpr int kSpeeds[] = {2, 3, 5, 6, 8, 10, 15, 20};

int indexIn(std::span<const int> table, int value)
{
    return static_cast<int>(std::ranges::find(table, value) - table.begin());
}

/** Long division, a bit at a time. The generator is given without its highest term. */
unsigned shiftedIn(unsigned crc, unsigned value, int bitCount, unsigned generator, int width)
{
    while (bitCount-- > 0) {
        // The highest bit goes in first. With generator 7 and width 4, the bits 0001 leave the
        // register at 0 until the last one, which makes it 7.
        const bool carry = ((crc >> (width - 1)) ^ (value >> bitCount)) & 1;
        crc = ((crc << 1) ^ (carry ? generator : 0)) & ((1U << width) - 1);
    }
    return crc;
}

unsigned check4(unsigned value, int bitCount, unsigned start = 0)
{
    // The value is filled up with leading zeros to whole groups of four bits, 13 to 16 for
    // example. They change nothing when the start is 0, but they do for the start of 1 in
    // acknowledgment().
    return shiftedIn(start, value & ((1U << bitCount) - 1), (bitCount + 3) / 4 * 4, 0x7, 4);
}

int acknowledgment(unsigned value, int bitCount)
{
    return static_cast<int>((4 * check4(value, bitCount) + check4(value, bitCount, 1)) % 55);
}

SharedPicture greenLight()
{
    static const SharedPicture picture = [] {
        constexpr int kWidth = 640;
        constexpr int kHeight = 360;
        return std::make_shared<Yuv420Picture>(Yuv420Picture{kWidth, kHeight, kWidth,
                                                             std::vector<std::uint8_t>(kWidth * kHeight, 150),
                                                             std::vector<std::uint8_t>(kWidth * kHeight / 2, 90)});
    }();
    return picture;
}

} // namespace

SimulatedAimer::SimulatedAimer(FakeCamera& camera) : camera_(camera)
{
    camera_.onTorch = [this](float level) { onTorch(level > 0); };
    camera_.cover = [this] { return isLit() ? greenLight() : nullptr; };
}

SimulatedAimer::~SimulatedAimer()
{
    camera_.onTorch = nullptr;
    camera_.cover = nullptr;
}

std::vector<int> SimulatedAimer::widthsOf(int symbol)
{
    // Three spare units are dealt to the six elements, first to the last ones.
    for (int first = 5; first >= 0; --first) {
        for (int second = 5; second >= first; --second) {
            for (int third = 5; third >= second; --third) {
                std::vector<int> widths(6, 1);
                for (const int element : {first, second, third})
                    ++widths[element];
                // There are 56 ways to deal the units; leaving one out makes 55 symbols, 0 to 54.
                // Symbol 0 is 1 1 1 1 1 4 and symbol 1 is 1 1 1 1 2 3. The pattern left out must
                // not count, so it is tested before symbol goes down.
                if (widths != std::vector{2, 1, 2, 1, 2, 1} && symbol-- == 0)
                    return widths;
            }
        }
    }
    return {};
}

bool SimulatedAimer::isAiming() const
{
    return aimingSince_ && uptime() - *aimingSince_ < Seconds(config.timeout);
}

std::vector<std::string> SimulatedAimer::takeCommands()
{
    return std::exchange(commands_, {});
}

void SimulatedAimer::onTorch(bool on)
{
    if (on == std::exchange(torchOn_, on))
        return;
    const Seconds length = uptime() - std::exchange(torchSwitchTime_, uptime());
    if (on) {
        // The pause was short enough, so the command goes on.
        silence_.cancel();
        return;
    }
    if (length >= kMinWakeUpPulse) {
        // It may follow an aimer-on without a pause.
        endCommand();
        // This has to follow endCommand(), which may just have set it.
        aimingSince_.reset();
    } else {
        bits_.push_back(length >= kMinOnePulse);
    }
    silence_.start(kMaxGap, [this] { endCommand(); });
}

void SimulatedAimer::endCommand()
{
    if (bits_.empty())
        return;
    // Commands are carried out and listed in every behavior; what must not last is undone
    // afterwards.
    const Config before = config;
    commands_.push_back(carryOut());
    bits_.clear();

    if (behavior == Behavior::Silent || behavior == Behavior::Forgetful)
        config = before;
    if (behavior == Behavior::Silent) {
        answerEdges_.clear();
        aimingSince_.reset();
    }
}

std::string SimulatedAimer::carryOut()
{
    // Firmware below 6 switches the aimer with two bits, later firmware with three; the other
    // length is malformed.
    if (bits_.size() == (firmware < 6 ? 2 : 3))
        return switchAimer(bitsAt(0, bits_.size()));
    if (bits_.size() == 5)
        return answerRequest(bitsAt(0, 5));
    return bits_.size() > 5 ? takeSetting(bitsAt(0, 5)) : "malformed";
}

std::string SimulatedAimer::switchAimer(unsigned code)
{
    if (code == 0)
        return "off";
    // Aiming counts from the end of the last pulse, not from now, which may be a whole kMaxGap
    // later.
    aimingSince_ = torchSwitchTime_;
    if (firmware < 6 || code == 2)
        return "on";
    config.illuminationOn = code == 3;
    return config.illuminationOn ? "on, lit" : "on, unlit";
}

std::string SimulatedAimer::answerRequest(unsigned code)
{
    switch (code) {
    case 21: answerWithCheck({model, 0, firmware, 0}); return "model?";
    case 22: {
        // This spells kSerialNumber: a letter is its distance from '$', so 'A' is 29, and 731 is
        // 22 * 32 + 27.
        std::vector<int> symbols{'A' - '$', 'B' - '$', 4, 12, 'C' - '$', 'D' - '$', 0, 0, 731 / 32, 731 % 32};
        if (identityTellsFirmware)
            symbols.insert(symbols.end(), {firmware, model});
        answerWithCheck(std::move(symbols));
        return "identity?";
    }
    case 24: {
        const int illumination = indexIn(kIlluminations, config.illumination) + (config.illuminationOn ? 8 : 0);
        const int packed = indexIn(kIntensities, config.aimerIntensity) << 19 | illumination << 15 |
                           config.modulation << 11 | config.timeout << 3 | indexIn(kSpeeds, config.speed);
        // Four digits to the base 55, lowest first. The default config packs to 5646580, which
        // gives 5, 35, 51, 33. The packed value has 23 bits, so the last digit is at most 50 and
        // needs no remainder.
        answerWithCheck({packed % 55, packed / 55 % 55, packed / (55 * 55) % 55, packed / (55 * 55 * 55)});
        return "config?";
    }
    case 26: answer({43}); return "present?";
    default: return "malformed";
    }
}

std::string SimulatedAimer::takeSetting(unsigned code)
{
    const auto acknowledge = [&](unsigned value, int bitCount) {
        if (firmware >= 7)
            answer({acknowledgment(value << 5 | code, bitCount)});
    };
    const auto illuminate = [&](unsigned index) {
        config.illumination = kIlluminations[index % 8];
        config.illuminationOn = index >= 8;
        return fmt::format("illumination {} {}", config.illumination, config.illuminationOn ? "on" : "off");
    };

    if (code == 19 && bits_.size() == 17 && bitsAt(13, 4) == check4(bitsAt(5, 8) << 8 | code, 13)) {
        acknowledge(bitsAt(5, 8), 13);
        return fmt::format("timeout {}", config.timeout = static_cast<int>(bitsAt(5, 8)));
    }
    if (code == 23 && bits_.size() == 29) {
        // The bytes come lowest first. The low half of the first one is the check, which the shift
        // drops; 20 bits of settings remain.
        const unsigned packed = (bitsAt(21, 8) << 16 | bitsAt(13, 8) << 8 | bitsAt(5, 8)) >> 4;
        if (bitsAt(9, 4) != check4(packed, 24))
            return "malformed";
        acknowledge(packed, 24);
        config.aimerIntensity = kIntensities[packed >> 16];
        config.modulation = static_cast<int>(packed >> 8 & 15);
        config.timeout = static_cast<int>(packed & 255);
        return fmt::format("intensity {}, {}, modulation {}, timeout {}", config.aimerIntensity,
                           illuminate(packed >> 12 & 15), config.modulation, config.timeout);
    }
    // Five bits of code, four of value, four of check. Code 16 with value 7 is 240, whose check is
    // 9, so 10000 0111 1001 sets the intensity to 48.
    if (bits_.size() != 13 || bitsAt(9, 4) != check4(bitsAt(5, 4) << 5 | code, 9))
        return "malformed";

    acknowledge(bitsAt(5, 8), 13);
    const unsigned value = bitsAt(5, 4);
    switch (code) {
    case 16: return fmt::format("intensity {}", config.aimerIntensity = kIntensities[value]);
    case 17: return illuminate(value);
    case 18: return fmt::format("modulation {}", config.modulation = static_cast<int>(value));
    case 20: return fmt::format("speed {}", config.speed = kSpeeds[value % 8]);
    default: return "malformed";
    }
}

unsigned SimulatedAimer::bitsAt(std::size_t first, std::size_t count) const
{
    unsigned value = 0;
    for (std::size_t index = first; index < first + count; ++index)
        value = value << 1 | (bits_.at(index) ? 1 : 0);
    return value;
}

void SimulatedAimer::answerWithCheck(std::vector<int> symbols)
{
    unsigned crc = 0;
    for (const int symbol : symbols)
        crc = shiftedIn(crc, '$' + symbol, 8, 0x1021, 16);
    symbols.insert(symbols.end(), {static_cast<int>(crc % 256 % 55), static_cast<int>(crc / 256 % 55)});
    answer(std::move(symbols));
}

void SimulatedAimer::answer(std::vector<int> symbols)
{
    // Adding 27 to the remainder class of 55 always gives another symbol.
    if (behavior == Behavior::Garbling)
        symbols.back() = (symbols.back() + 27) % 55;

    // Counted from the end of the last pulse. A new answer replaces one that is still running.
    answerEdges_ = {torchSwitchTime_ + kAnswerDelay};
    for (const int symbol : symbols) {
        for (const int width : widthsOf(symbol))
            answerEdges_.push_back(answerEdges_.back() + width * kUnit);
    }
    // Six elements a symbol leave the light off at the end, so one more lit unit closes the last
    // dark element.
    answerEdges_.push_back(answerEdges_.back() + kUnit);
}

bool SimulatedAimer::isLit() const
{
    // An odd number of edges passed means lit. Aiming hides an answer.
    if (!isAiming())
        return (std::ranges::upper_bound(answerEdges_, uptime()) - answerEdges_.begin()) % 2 == 1;
    // The light is on for the first two of every modulation + 1 slots: at 5, about 29.6 ms out of
    // 88.9 ms. At 0 or 1 it never goes off after the delay.
    const double slot = (uptime() - *aimingSince_ - kBlinkDelay) / kBlinkSlot;
    return slot >= 0 && std::fmod(slot, config.modulation + 1) < 2;
}

} // namespace skaldo::test
