#include <skaldo/quilnamer_scrambler.h>

#include "platform/bytes.h"
#include "platform/immortal.h"
#include "platform/replaceable.h"

#include <skaldo/random_source.h>

#include <algorithm>
#include <limits>

namespace skaldo {
namespace {

constexpr int kAlphabetSize = 64;

enum class Direction { Scramble = 1, Unscramble = -1 };

/** The position in the alphabet, or -1. */
int offsetOf(char character, const std::string& alphabet)
{
    const auto position = alphabet.find(character);
    return position == std::string::npos ? -1 : static_cast<int>(position);
}

class Generator {
public:
    Generator(const QNMScramblerSettings& settings, int seed)
        : settings_(settings), value_(static_cast<std::uint32_t>(-seed))
    {
        next();
    }

    int next()
    {
        value_ = value_ * settings_.multiplier + settings_.addend;
        return static_cast<int>(value_ >> settings_.shift & settings_.mask);
    }

private:
    const QNMScramblerSettings& settings_;
    std::uint32_t value_;
};

std::string shiftCharacters(std::string_view text, const QNMScramblerSettings& settings, int seed, Direction direction)
{
    Generator generator(settings, seed);
    std::string shifted(text);
    for (char& character : shifted) {
        // Bytes that pass through take their step too.
        const int step = generator.next() % kAlphabetSize * static_cast<int>(direction);
        if (const int offset = offsetOf(character, settings.alphabet); offset >= 0)
            character = settings.alphabet[(offset + step + kAlphabetSize) % kAlphabetSize];
    }
    return shifted;
}

bool isValid(const QNMScramblerSettings& settings)
{
    const auto& alphabet = settings.alphabet;
    const auto isUsable = [&](char each) {
        return each >= ' ' && each <= '~' && std::ranges::count(alphabet, each) == 1;
    };
    return alphabet.size() == kAlphabetSize && std::ranges::all_of(alphabet, isUsable) &&
           settings.shift < std::numeric_limits<std::uint32_t>::digits;
}

std::vector<std::uint8_t> toData(const std::string& text)
{
    return {text.begin(), text.end()};
}

} // namespace

QNMScramblerSettings AvEncrypt::settings()
{
    return immortal<Replaceable<QNMScramblerSettings>>().get();
}

bool AvEncrypt::setSettings(QNMScramblerSettings settings)
{
    if (!isValid(settings))
        return false;
    immortal<Replaceable<QNMScramblerSettings>>().replace(std::move(settings));
    return true;
}

std::string AvEncrypt::encryptWithString(std::string_view text)
{
    if (text.empty())
        return {};
    const auto current = settings();
    // Never 0, which to a reader's generator means "not seeded".
    const auto seed = static_cast<int>(randomNumber() % (kAlphabetSize - 1)) + 1;
    return current.alphabet[seed] + shiftCharacters(text, current, seed, Direction::Scramble);
}

std::vector<std::uint8_t> AvEncrypt::encryptWithStringAsData(std::string_view text)
{
    return toData(encryptWithString(text));
}

std::vector<std::uint8_t> AvEncrypt::encryptWithData(std::span<const std::uint8_t> data)
{
    return encryptWithStringAsData(asChars(data));
}

std::string AvEncrypt::decryptWithString(std::string_view scrambled)
{
    if (scrambled.empty())
        return {};
    const auto current = settings();
    const int seed = offsetOf(scrambled.front(), current.alphabet);
    return shiftCharacters(scrambled.substr(1), current, seed, Direction::Unscramble);
}

std::string AvEncrypt::decryptWithDataAsString(std::span<const std::uint8_t> scrambled)
{
    return decryptWithString(asChars(scrambled));
}

std::vector<std::uint8_t> AvEncrypt::decryptWithData(std::span<const std::uint8_t> scrambled)
{
    return toData(decryptWithDataAsString(scrambled));
}

} // namespace skaldo
