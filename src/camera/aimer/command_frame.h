#pragma once

#include <cstdint>
#include <vector>

namespace skaldo::kr7 {

/** From this firmware on, an aimer-on command also says whether to illuminate. */
inline constexpr int kFirmwareWithIlluminationSwitch = 6;
/** From this firmware on, settings are acknowledged. */
inline constexpr int kFirmwareWithAcknowledgments = 7;

enum class CommandCode : std::uint8_t {
    AimerOff = 0,
    AimerOnWithoutIllumination = 1,
    AimerOn = 2,
    AimerOnWithIllumination = 3,
    AimerIntensity = 16,
    IlluminationIntensity = 17,
    Modulation = 18,
    Duration = 19,
    CommunicationSpeed = 20,
    Model = 21,
    UniqueId = 22,
    SetConfig = 23,
    Config = 24,
    Presence = 26,
};

struct KR7CommandFrame {
    CommandCode code = CommandCode::AimerOff;
    /** As they go out: the code, then the payload. */
    std::vector<bool> bits;
    /** The symbol that an answer of one character must be. */
    int expectedCRC55 = -1;

    bool switchesAimer() const { return code <= CommandCode::AimerOnWithIllumination; }
    bool isRequest() const;
    bool isSetting() const { return !switchesAimer() && !isRequest(); }
};

struct AimerConfig {
    int aimerIntensity = 0;        /**< percent */
    int illuminationIntensity = 0; /**< percent */
    bool illuminationOn = false;
    int modulation = 0;
    int timeout = 0; /**< seconds */
};

// Values are clamped to what the frame can carry; intensities and speeds go to the nearest entry of their table.

KR7CommandFrame CommandOff(int firmware);
KR7CommandFrame CommandOn(int firmware);
KR7CommandFrame CommandOnIllumination(int firmware, bool illumination);

KR7CommandFrame CommandAimerIntensity(int intensity);
KR7CommandFrame CommandIlluminationIntensity(int intensity, bool on);
KR7CommandFrame CommandModulation(int modulation);
KR7CommandFrame CommandDuration(int seconds);
KR7CommandFrame CommandCommunicationSpeed(int speed);
KR7CommandFrame CommandSetConfig(const AimerConfig& config);

KR7CommandFrame CommandModel();
KR7CommandFrame CommandUniqueId();
KR7CommandFrame CommandConfig();
KR7CommandFrame CommandPresence();

} // namespace skaldo::kr7
