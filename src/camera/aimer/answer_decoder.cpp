/*
 * Reads an answer out of a series of light intensities. The samples are interpolated, cut at a
 * brightness threshold into lit and dark lengths, and grouped into symbols that are looked up by
 * the sums of neighbouring lengths. The right threshold is not known beforehand, so several are
 * tried in turn and the first reading that passes the command's check wins. A reading with one
 * unknown symbol is dropped whole.
 */
#include "camera/aimer/answer_decoder.h"

#include "camera/aimer/check_values.h"
#include "camera/aimer/link_tables.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace skaldo::kr7 {
namespace {

constexpr int kUpsampling = 4;
constexpr int kThresholdSteps = 20;
constexpr int kMaxUnitEstimates = 5;
constexpr int kRecordCharacters = 6;

std::vector<float> upsample(std::span<const float> values)
{
    std::vector<float> fine;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The last value has no successor, so its rise is 0 and it is repeated: 10, 20 becomes 10,
        // 12.5, 15, 17.5, 20, 20, 20, 20.
        const float rise = values[std::min(i + 1, values.size() - 1)] - values[i];
        for (int step = 0; step < kUpsampling; ++step)
            fine.push_back(values[i] + static_cast<float>(step) / kUpsampling * rise);
    }
    return fine;
}

/** The lengths between the crossings of the threshold. */
std::vector<int> elementsAt(float threshold, std::span<const float> stream)
{
    std::vector<int> elements;
    std::optional<int> previous;
    for (int k = 0; k + 1 < std::ssize(stream); ++k) {
        const auto [low, high] = std::minmax(stream[k], stream[k + 1]);
        if (low < threshold && threshold < high) {
            // The first crossing only opens an element, so n crossings give n - 1 lengths, and the
            // dark before the answer is left out.
            if (previous)
                elements.push_back(k - *previous);
            previous = k;
        }
    }
    return elements;
}

// Neighbouring lengths are summed because a threshold that is too low lengthens the lit ones and
// shortens the dark ones by about as much, which cancels out in a pair.
std::optional<int> symbolOf(std::span<const int> elements)
{
    float unit = static_cast<float>(std::accumulate(elements.begin(), elements.end(), 0)) / kSymbolUnits;
    EdgeSums sums{};
    for (int estimate = 0; estimate < kMaxUnitEstimates; ++estimate) {
        for (std::size_t k = 0; k < sums.size(); ++k)
            sums[k] = static_cast<int>(std::lround(static_cast<float>(elements[k] + elements[k + 1]) / unit));

        // Where the rounding loses or gains one unit, a slightly different unit tips it back.
        const int excess = sums[0] + sums[2] + sums[4] - kSymbolUnits;
        // Sums 0, 2 and 4 cover six elements once each, so together they should make kSymbolUnits.
        // One unit too many enlarges the unit, one too few shrinks it, and any other result ends
        // the estimates.
        if (excess != 1 && excess != -1)
            break;
        unit += static_cast<float>(excess) * unit / (4 * kSymbolUnits);
    }

    const auto found = std::ranges::find(cPackedTable, sums);
    if (found == cPackedTable.end())
        return std::nullopt;
    return static_cast<int>(found - cPackedTable.begin());
}

std::optional<KR7ResponseFrame> decodeWithThreshold(float threshold, std::span<const float> stream, int characters)
{
    // The last element is dark, so it has a length only if a pulse closes the answer.
    const std::vector<int> elements = elementsAt(threshold, stream);
    if (std::ssize(elements) < characters * kSymbolElements)
        return std::nullopt;

    KR7ResponseFrame answer;
    for (int index = 0; index < characters; ++index) {
        const auto symbol = symbolOf(std::span(elements).subspan(index * kSymbolElements, kSymbolElements));
        if (!symbol)
            return std::nullopt;
        answer.push_back(static_cast<std::uint8_t>(kFirstCharacter + *symbol));
    }
    return answer;
}

bool passesCheck(const KR7ResponseFrame& answer, const KR7CommandFrame& command)
{
    if (answer.size() == 1)
        return answer.front() == kFirstCharacter + command.expectedCRC55;
    // The last two characters carry the high and low byte, each reduced to a symbol: 0x1234 asks
    // for '$' + 18 and '$' + 52.
    const int crc = CalculateResponseCrc(answer);
    return answer[answer.size() - 2] == kFirstCharacter + (crc >> 8) % kSymbolCount &&
           answer.back() == kFirstCharacter + (crc & 0xFF) % kSymbolCount;
}

std::optional<KR7ResponseFrame> tryDecodingIntensityStream(std::span<const float> intensities, int characters,
                                                           const KR7CommandFrame& command)
{
    if (intensities.empty())
        return std::nullopt;
    const std::vector<float> stream = upsample(intensities);
    const auto [low, high] = std::ranges::minmax(stream);
    const float step = (high - low) / kThresholdSteps;

    // Levels 1 to 18 of 20 are tried: light from 0 to 40 is cut at 2, 4 and so on up to 36. A flat
    // stream has no crossings and yields nothing.
    for (int level = 1; level < kThresholdSteps - 1; ++level) {
        auto answer = decodeWithThreshold(low + static_cast<float>(level) * step, stream, characters);
        if (answer && passesCheck(*answer, command))
            return answer;
    }
    return std::nullopt;
}

} // namespace

std::optional<KR7ResponseFrame> decodeAnswer(const KR7CommandFrame& command, std::span<const float> intensities)
{
    const auto decode = [&](int characters) { return tryDecodingIntensityStream(intensities, characters, command); };
    switch (command.code) {
    case CommandCode::Model:
    case CommandCode::Config: return decode(kRecordCharacters);
    case CommandCode::UniqueId:
        // The long form goes first. Surplus elements are ignored, so a long answer read as the
        // short form would have only the check to turn it down.
        if (auto answer = decode(kIdentityCharacters))
            return answer;
        return decode(kIdentityCharacters - 2);
    default: return decode(1);
    }
}

} // namespace skaldo::kr7
