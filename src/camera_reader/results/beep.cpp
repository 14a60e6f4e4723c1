/*
 * Synthesizes the beep as a WAV file, stores it and plays it through the host's sound player.
 * setTone writes the file and forgets the registered sound; the next playBeep registers the new
 * file and keeps its id for later beeps. An empty file_ means that there is nothing to register,
 * and so no sound.
 */
#include "camera_reader/results/beep.h"

#include "platform/bytes.h"
#include "platform/host_services.h"
#include "platform/log.h"
#include "platform/task_queue.h"

#include <skaldo/folders.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace skaldo {
namespace {

constexpr std::uint32_t kSampleRate = 44100;
constexpr std::uint16_t kBytesPerSample = 2;
constexpr double kFullScale = 32767;

constexpr float kBeepVolume = 0.4f;
constexpr float kBeepDuration = 0.09f;
constexpr float kBeepFrequencies[Beeper::kHighestTone + 1] = {1700, 2700, 3700};
constexpr Seconds kBeepInterval{0.09};

template <typename Unsigned>
void appendLittleEndian(std::vector<std::uint8_t>& file, Unsigned value)
{
    for (std::size_t i = 0; i < sizeof value; ++i)
        file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> wavHeader(std::uint32_t dataSize)
{
    // The size field counts what comes after it: the header has 44 bytes, of which the tag and the
    // field itself take 8.
    constexpr std::uint32_t kHeaderAfterSizeField = 36;
    constexpr std::uint32_t kFormatChunkSize = 16;
    constexpr std::uint16_t kPcm = 1;
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBitsPerSample = 8 * kBytesPerSample;

    std::vector<std::uint8_t> header;
    const auto appendTag = [&](std::string_view tag) { std::ranges::copy(asBytes(tag), std::back_inserter(header)); };
    appendTag("RIFF");
    appendLittleEndian(header, kHeaderAfterSizeField + dataSize);
    appendTag("WAVEfmt ");
    appendLittleEndian(header, kFormatChunkSize);
    appendLittleEndian(header, kPcm);
    appendLittleEndian(header, kChannels);
    appendLittleEndian(header, kSampleRate);
    appendLittleEndian(header, kSampleRate * kBytesPerSample);
    appendLittleEndian(header, kBytesPerSample);
    appendLittleEndian(header, kBitsPerSample);
    appendTag("data");
    appendLittleEndian(header, dataSize);
    return header;
}

float waveExponent(double modulation)
{
    // Both branches meet at exponent 1, a plain sine, when the modulation is 0. A modulation of
    // 0.1 gives 5, and -0.1 gives 0.5.
    return static_cast<float>(modulation > 0 ? 1 + 40 * modulation : 1 / (1 - 10 * modulation));
}

std::int16_t sampleAt(float phase, double amplitude, float exponent)
{
    constexpr int kHarmonics = 10;
    constexpr double kHeadroom = 0.25;

    float sum = 0;
    // The weight is squared at each step: 0.9, 0.81, 0.656, 0.43 and so on. All ten add up to
    // about 3.02, so after the headroom factor a sum reaches at most some 0.75 of the amplitude,
    // and the clamp acts only on volumes above 1.
    float weight = 0.9f;
    for (int harmonic = 1; harmonic <= kHarmonics; ++harmonic) {
        const double wave = std::sin(static_cast<double>(static_cast<float>(harmonic) * phase));
        sum = static_cast<float>(amplitude * weight * std::pow(wave, static_cast<double>(exponent)) + sum);
        weight *= weight;
    }
    // A fractional power of a negative wave is not a number.
    return static_cast<std::int16_t>(std::isnan(sum) ? 0 : std::clamp(sum * kHeadroom, -kFullScale, kFullScale));
}

/** A player never sees half a file. */
bool writeBufferToFile(const std::filesystem::path& path, std::string_view bytes)
{
    const auto draft = std::filesystem::path(path) += ".new";
    std::ofstream file(draft, std::ios::binary);
    file << bytes;
    // Closing flushes the buffer, so a failed write shows in the stream's state before the draft
    // replaces the old file.
    file.close();

    std::error_code error;
    if (file)
        std::filesystem::rename(draft, path, error);
    return file && !error;
}

} // namespace

std::vector<std::uint8_t> TQGenerateTone(const Tone& tone)
{
    // Rounded down to a multiple of 4: 0.09 seconds are 3969 samples, of which 3968 are kept. As
    // soon as there is any sample, `half` is thus at least 2 and can be divided by. A negative
    // duration gives a header without samples.
    const int sampleCount = std::max(0, static_cast<int>(tone.duration * kSampleRate)) / 4 * 4;
    const int half = sampleCount / 2;
    const auto phaseStep = static_cast<float>(tone.frequency * (2 * std::numbers::pi / kSampleRate));
    const float exponent = waveExponent(tone.modulation);

    auto file = wavHeader(static_cast<std::uint32_t>(sampleCount) * kBytesPerSample);
    for (int i = 0; i < sampleCount; ++i) {
        // The square root makes the fade steep at first: a quarter of the way into the second
        // half, the envelope is already down to 0.5.
        const float envelope = i < half ? 1 : 1 - std::sqrt(static_cast<float>(i - half) / static_cast<float>(half));
        const auto sample = sampleAt(phaseStep * static_cast<float>(i), tone.volume * kFullScale * envelope, exponent);
        appendLittleEndian(file, static_cast<std::uint16_t>(sample));
    }
    return file;
}

void Beeper::setTone(int tone)
{
    const float frequency = kBeepFrequencies[std::clamp(tone, 0, kHighestTone)];
    file_ = folderPath(Folder::Documents) / "tq_beep.wav";
    // Otherwise playBeep would go on using the sound registered for the previous tone.
    sound_ = kNoSound;
    if (!writeBufferToFile(file_, asChars(TQGenerateTone({kBeepVolume, kBeepDuration, frequency})))) {
        logMessage("Error writing file: {}", file_.string());
        file_.clear();
    }
}

bool Beeper::hasFile() const
{
    std::error_code ignored;
    return std::filesystem::exists(file_, ignored);
}

void Beeper::playBeepTimes(int times)
{
    const auto beep = callbacks_.guard([this] { playBeep(); });
    if (times > 0)
        TaskQueue::main().async(beep);
    // The first beep is queued above, so this adds at most two, after 0.09 and 0.18 seconds.
    // Larger values of `times` give no more than that.
    for (int i = 1; i < std::min(times, kMaxTimes); ++i)
        TaskQueue::main().asyncAfter(i * kBeepInterval, beep);
}

void Beeper::playBeep()
{
    const auto player = soundPlayer();
    if (sound_ == kNoSound && !file_.empty())
        sound_ = player->registerSound(file_);
    if (sound_ != kNoSound)
        player->play(sound_);
}

} // namespace skaldo
