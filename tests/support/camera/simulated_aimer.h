#pragma once

#include "support/camera/fake_camera.h"

#include <string>
#include <vector>

namespace skaldo::test {

/**
 * A KR-7 on a FakeCamera: it reads the torch's pulses, and answers and aims with green light that covers the frame.
 * It shares no code or table with the link, so that each checks the other.
 */
class SimulatedAimer {
public:
    struct Config {
        int aimerIntensity = 60;
        int illumination = 56;
        bool illuminationOn = true;
        int modulation = 5;
        int timeout = 30;
        int speed = 8;
    };

    enum class Behavior {
        Sound,
        /** Hears nothing, as if it were not there. */
        Silent,
        /** Carries commands out, but gets the last symbol of each answer wrong. */
        Garbling,
        /** Acknowledges settings without taking them. */
        Forgetful,
    };

    static constexpr char kSerialNumber[] = "AB0412CD000731";

    explicit SimulatedAimer(FakeCamera& camera);
    SimulatedAimer(const SimulatedAimer&) = delete;
    SimulatedAimer& operator=(const SimulatedAimer&) = delete;
    ~SimulatedAimer();

    /** The six widths of a symbol. */
    static std::vector<int> widthsOf(int symbol);

    /** From an aimer-on until the next wake-up pulse, or the time-out. */
    bool isAiming() const;
    /** The commands seen since the last call, such as "intensity 48", whatever became of them. */
    std::vector<std::string> takeCommands();

    int firmware = 7;
    int model = 0;
    bool identityTellsFirmware = true;
    Config config;
    Behavior behavior = Behavior::Sound;

private:
    void onTorch(bool on);
    void endCommand();
    /** These give the command's description. */
    std::string carryOut();
    std::string switchAimer(unsigned code);
    std::string answerRequest(unsigned code);
    std::string takeSetting(unsigned code);

    unsigned bitsAt(std::size_t first, std::size_t count) const;
    void answer(std::vector<int> symbols);
    void answerWithCheck(std::vector<int> symbols);
    bool isLit() const;

    FakeCamera& camera_;
    std::vector<std::string> commands_;

    bool torchOn_ = false;
    Seconds torchSwitchTime_{};
    std::vector<bool> bits_;
    Timer silence_;

    /** When the light goes on and off, in turn. */
    std::vector<Seconds> answerEdges_;
    std::optional<Seconds> aimingSince_;
};

} // namespace skaldo::test
