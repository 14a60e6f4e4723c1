#include "camera/aimer/command_frame.h"

#include "camera/aimer/check_values.h"
#include "camera/aimer/link_tables.h"

#include <algorithm>

namespace skaldo::kr7 {
namespace {

constexpr int kCodeBits = 5;
constexpr int kMaxTimeout = 255;
constexpr int kPresenceSymbol = 43;

/** Most significant bit first. */
void append(KR7CommandFrame& frame, unsigned value, int bitCount)
{
    while (bitCount-- > 0)
        frame.bits.push_back((value >> bitCount & 1) != 0);
}

KR7CommandFrame frameWith(CommandCode code, int codeBits = kCodeBits)
{
    KR7CommandFrame frame{.code = code};
    append(frame, static_cast<unsigned>(code), codeBits);
    return frame;
}

/** What a check value is taken over. */
unsigned aboveCode(unsigned payload, CommandCode code)
{
    return payload << kCodeBits | static_cast<unsigned>(code);
}

KR7CommandFrame aimerSwitch(CommandCode code, int firmware)
{
    if (firmware < kFirmwareWithIlluminationSwitch)
        return frameWith(std::min(code, CommandCode::AimerOnWithoutIllumination), 2);
    return frameWith(code, 3);
}

/** A payload of four bits and their check. */
KR7CommandFrame smallSetting(CommandCode code, unsigned value)
{
    const unsigned payload = value << 4 | crc4(0, aboveCode(value, code), kCodeBits + 4);
    KR7CommandFrame frame = frameWith(code);
    append(frame, payload, 8);
    frame.expectedCRC55 = crc55(0, aboveCode(payload, code), kCodeBits + 8);
    return frame;
}

unsigned aimerIndex(int intensity)
{
    return GetBestIndexLookup(std::clamp(intensity, 0, kMaxIntensity), AIMER_LOOKUP);
}

unsigned illuminationIndex(int intensity, bool on)
{
    return GetBestIndexLookup(std::clamp(intensity, 0, kMaxIntensity) + (on ? kIlluminationOn : 0),
                              ILLUMINATION_LOOKUP);
}

} // namespace

bool KR7CommandFrame::isRequest() const
{
    using enum CommandCode;
    return code == Model || code == UniqueId || code == Config || code == Presence;
}

KR7CommandFrame CommandOff(int firmware)
{
    return aimerSwitch(CommandCode::AimerOff, firmware);
}

KR7CommandFrame CommandOn(int firmware)
{
    return aimerSwitch(CommandCode::AimerOn, firmware);
}

KR7CommandFrame CommandOnIllumination(int firmware, bool illumination)
{
    return aimerSwitch(illumination ? CommandCode::AimerOnWithIllumination : CommandCode::AimerOnWithoutIllumination,
                       firmware);
}

KR7CommandFrame CommandAimerIntensity(int intensity)
{
    return smallSetting(CommandCode::AimerIntensity, aimerIndex(intensity));
}

KR7CommandFrame CommandIlluminationIntensity(int intensity, bool on)
{
    return smallSetting(CommandCode::IlluminationIntensity, illuminationIndex(intensity, on));
}

KR7CommandFrame CommandModulation(int modulation)
{
    return smallSetting(CommandCode::Modulation, std::clamp(modulation, 0, kMaxModulation));
}

KR7CommandFrame CommandDuration(int seconds)
{
    const unsigned duration = std::clamp(seconds, 0, kMaxTimeout);
    KR7CommandFrame frame = frameWith(CommandCode::Duration);
    append(frame, duration, 8);
    // The accessory gives the code a whole byte here, so this check covers only five bits of the duration.
    append(frame, crc4(0, duration << 8 | static_cast<unsigned>(frame.code), kCodeBits + 8), 4);
    frame.expectedCRC55 = crc55(0, aboveCode(duration, frame.code), kCodeBits + 8);
    return frame;
}

KR7CommandFrame CommandCommunicationSpeed(int speed)
{
    constexpr int kMaxSpeed = 24;
    return smallSetting(CommandCode::CommunicationSpeed,
                        GetBestIndexLookup(std::clamp(speed, 0, kMaxSpeed), COMSPEED_LOOKUP));
}

KR7CommandFrame CommandSetConfig(const AimerConfig& config)
{
    constexpr int kPayloadBits = 24;

    const unsigned packed = aimerIndex(config.aimerIntensity) << 16 |
                            illuminationIndex(config.illuminationIntensity, config.illuminationOn) << 12 |
                            std::clamp(config.modulation, 0, kMaxModulation) << 8 |
                            std::clamp(config.timeout, 0, kMaxTimeout);
    const unsigned payload = packed << 4 | crc4(0, packed, kPayloadBits);

    KR7CommandFrame frame = frameWith(CommandCode::SetConfig);
    // The lowest byte goes first.
    for (int shift = 0; shift < kPayloadBits; shift += 8)
        append(frame, payload >> shift, 8);
    frame.expectedCRC55 = crc55(0, aboveCode(packed, frame.code), kPayloadBits);
    return frame;
}

KR7CommandFrame CommandModel()
{
    return frameWith(CommandCode::Model);
}

KR7CommandFrame CommandUniqueId()
{
    return frameWith(CommandCode::UniqueId);
}

KR7CommandFrame CommandConfig()
{
    return frameWith(CommandCode::Config);
}

KR7CommandFrame CommandPresence()
{
    KR7CommandFrame frame = frameWith(CommandCode::Presence);
    frame.expectedCRC55 = kPresenceSymbol;
    return frame;
}

} // namespace skaldo::kr7
