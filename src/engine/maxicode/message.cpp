#include "engine/maxicode/message.h"

#include "engine/code_result.h"
#include "engine/maxicode/text.h"
#include "engine/rs/reed_solomon.h"

#include <span>
#include <utility>
#include <vector>

namespace skaldo::maxicode {
namespace {

enum class Mode { NumericPostcode = 2, TextPostcode, Standard, EnhancedCorrection, ReaderProgramming };

constexpr int kPrimaryWords = 20;
constexpr int kPrimaryDataWords = 10;

// Data words in each half of the secondary message; the rest of its 62 words are check words.
constexpr int kStandardDataPerHalf = 42;
constexpr int kEnhancedDataPerHalf = 34;

// The fields of the primary message, most significant bit first. Bits count from 1, from the top of the first word.
constexpr int countryArray[] = {53, 54, 43, 44, 45, 46, 47, 48, 37, 38};
constexpr int serviceClassArray[] = {55, 56, 57, 58, 59, 60, 49, 50, 51, 52};
constexpr int postalCode2LengthArray[] = {39, 40, 41, 42, 31, 32};
constexpr int postalCode2Array[] = {33, 34, 35, 36, 25, 26, 27, 28, 29, 30, 19, 20, 21, 22, 23,
                                    24, 13, 14, 15, 16, 17, 18, 7,  8,  9,  10, 11, 12, 1,  2};
constexpr int postalCode3Arrays[][kWordBits] = {{39, 40, 41, 42, 31, 32}, {33, 34, 35, 36, 25, 26},
                                                {27, 28, 29, 30, 19, 20}, {21, 22, 23, 24, 13, 14},
                                                {15, 16, 17, 18, 7, 8},   {9, 10, 11, 12, 1, 2}};

int MC_getBit(int position, const Codewords& words)
{
    return (words[(position - 1) / kWordBits] >> (kWordBits - 1 - (position - 1) % kWordBits)) & 1;
}

int MC_getInt(const Codewords& words, std::span<const int> positions)
{
    int value = 0;
    for (const int position : positions)
        value = 2 * value + MC_getBit(position, words);
    return value;
}

std::string MC_getPostCode2(const Codewords& words)
{
    return stringLeadingZeros(MC_getInt(words, postalCode2Array), MC_getInt(words, postalCode2LengthArray));
}

std::string MC_getPostCode3(const Codewords& words)
{
    std::string postcode;
    for (const auto& positions : postalCode3Arrays)
        postcode += setACharacter(MC_getInt(words, positions));
    return postcode;
}

/** Puts postcode, country and class of service in front, or after the opening of a transport data envelope. */
void insertCarrierFields(std::string& text, const Codewords& words, Mode mode)
{
    constexpr int kFieldDigits = 3;
    constexpr std::string_view kEnvelope = "[)>\03601";
    constexpr std::size_t kOpeningLength = 9; // with a separator and two digits of the year

    const std::string fields = (mode == Mode::NumericPostcode ? MC_getPostCode2(words) : MC_getPostCode3(words)) +
                               kGroupSeparator + stringLeadingZeros(MC_getInt(words, countryArray), kFieldDigits) +
                               kGroupSeparator + stringLeadingZeros(MC_getInt(words, serviceClassArray), kFieldDigits) +
                               kGroupSeparator;
    text.insert(text.starts_with(kEnvelope) && text.size() >= kOpeningLength ? kOpeningLength : 0, fields);
}

bool MC_correctErrors(std::span<int> block, int dataWords)
{
    return correctErrors({kGF64, static_cast<int>(block.size()) - dataWords}, block, leavesBinaryMargin).has_value();
}

/** The data words of the secondary message, whose even and odd words are corrected apart. */
std::optional<std::vector<int>> correctSecondary(const Codewords& words, Mode mode)
{
    constexpr int kHalves = 2;
    const int dataPerHalf = mode == Mode::EnhancedCorrection ? kEnhancedDataPerHalf : kStandardDataPerHalf;

    std::vector<int> data(kHalves * static_cast<std::size_t>(dataPerHalf));
    for (int half = 0; half < kHalves; ++half) {
        std::array<int, (std::tuple_size_v<Codewords> - kPrimaryWords) / kHalves> block{};
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = words[kPrimaryWords + kHalves * i + half];
        if (!MC_correctErrors(block, dataPerHalf))
            return std::nullopt;
        for (int i = 0; i < dataPerHalf; ++i)
            data[kHalves * i + half] = block[i];
    }
    return data;
}

std::optional<Message> MC_decodeResult(const Codewords& words, std::vector<int> secondary, Mode mode)
{
    const bool carrier = mode == Mode::NumericPostcode || mode == Mode::TextPostcode;
    if (!carrier)
        secondary.insert(secondary.begin(), words.begin() + 1, words.begin() + kPrimaryDataWords);

    auto text = MC_getMessage(secondary);
    if (!text)
        return std::nullopt;
    if (carrier)
        insertCarrierFields(*text, words, mode);
    return Message{std::move(*text), carrier};
}

} // namespace

std::optional<Message> MC_decode(Codewords words)
{
    constexpr int kModeMask = 0xF;

    if (!MC_correctErrors(std::span(words).first(kPrimaryWords), kPrimaryDataWords))
        return std::nullopt;

    const auto mode = static_cast<Mode>(words[0] & kModeMask);
    if (mode < Mode::NumericPostcode || mode > Mode::ReaderProgramming)
        return std::nullopt;
    if (mode == Mode::ReaderProgramming)
        return Message{};

    auto secondary = correctSecondary(words, mode);
    return secondary ? MC_decodeResult(words, std::move(*secondary), mode) : std::nullopt;
}

} // namespace skaldo::maxicode
