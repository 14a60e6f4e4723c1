#pragma once

#include "camera_reader/callback_scope.h"

#include <skaldo/host_services.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace skaldo {

struct Tone {
    float volume = 0;    /**< 0 to 1 */
    float duration = 0;  /**< seconds */
    float frequency = 0; /**< Hz */
    /** Above 0 it narrows the peaks of the waves, below 0 it widens them. */
    float modulation = 0;
};

/** A 16-bit mono WAV file of ten harmonics that fade out over their second half. */
std::vector<std::uint8_t> TQGenerateTone(const Tone& tone);

/** The good-read beep, kept as a file among the host's documents. Main queue only. */
class Beeper {
public:
    static constexpr int kMaxTimes = 3;
    static constexpr int kHighestTone = 2;

    /** Writes the file anew. If that fails, the beep is silent. */
    void setTone(int tone);
    bool hasFile() const;

    void playBeepTimes(int times);

private:
    void playBeep();

    std::filesystem::path file_;
    SoundId sound_ = kNoSound;
    CallbackScope callbacks_;
};

} // namespace skaldo
