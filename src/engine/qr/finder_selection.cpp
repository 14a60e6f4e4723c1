/*
 * Reduces a list of sighted finders to three and works out which of them is the symbol's corner.
 * Outliers in module size go first, then the number of sightings decides among those left. The
 * three come out in no meaningful order, so orderBestPatterns assigns their roles from their
 * positions alone.
 */
#include "engine/qr/finder_selection.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace skaldo::qr {
namespace {

constexpr std::size_t kFinderCount = 3;

float meanModuleSize(const std::vector<SightedFinder>& finders)
{
    float sum = 0;
    for (const SightedFinder& finder : finders)
        sum += finder.pattern.moduleSize;
    return sum / static_cast<float>(finders.size());
}

void removeOddSizes(std::vector<SightedFinder>& finders)
{
    constexpr float kAlwaysTolerated = 0.2f; // of the mean

    const float mean = meanModuleSize(finders);
    const auto deviation = [mean](const SightedFinder& finder) { return std::abs(finder.pattern.moduleSize - mean); };
    float variance = 0;
    for (const SightedFinder& finder : finders)
        variance += deviation(finder) * deviation(finder) / static_cast<float>(finders.size());
    const float limit = std::max(kAlwaysTolerated * mean, std::sqrt(variance));

    // The largest deviation comes first, so the loop can drop from the front. Mean and limit stay
    // those of the full list: sizes 4, 4, 4, 4 and 8 give mean 4.8 and limit 1.6, so the 8 goes.
    std::ranges::stable_sort(finders, std::greater{}, deviation);
    while (finders.size() > kFinderCount && deviation(finders.front()) > limit)
        finders.erase(finders.begin());
}

} // namespace

std::optional<std::array<QRPattern, 3>> selectBestPatterns(std::vector<SightedFinder> finders)
{
    if (finders.size() < kFinderCount)
        return std::nullopt;
    if (finders.size() > kFinderCount)
        removeOddSizes(finders);
    if (finders.size() > kFinderCount) {
        std::ranges::stable_sort(finders, {}, [mean = meanModuleSize(finders)](const SightedFinder& finder) {
            return std::pair{-finder.sightings, std::abs(finder.pattern.moduleSize - mean)};
        });
    }
    return std::array<QRPattern, 3>{finders[0].pattern, finders[1].pattern, finders[2].pattern};
}

Finders orderBestPatterns(const std::array<QRPattern, 3>& patterns)
{
    const auto& [a, b, c] = patterns;
    // Each choice puts another pattern at the corner and leaves the other two as ends of the
    // diagonal.
    const std::array choices{Finders{a, b, c}, Finders{b, a, c}, Finders{c, a, b}};
    Finders finders = std::ranges::max(
        choices, {}, [](const Finders& choice) { return distanceF(choice.topRight.center, choice.bottomLeft.center); });
    // A mirrored symbol is put in this order too, so its grid comes out transposed, which
    // QR_decoder also tries.
    if (!finders.isClockwise())
        std::swap(finders.topRight, finders.bottomLeft);
    return finders;
}

} // namespace skaldo::qr
