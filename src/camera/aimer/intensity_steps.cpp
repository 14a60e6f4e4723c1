#include "camera/aimer/intensity_steps.h"

#include "camera/aimer/link_tables.h"

#include <algorithm>
#include <cstdlib>

namespace skaldo::kr7 {
namespace {

bool isNear(int sent, int read)
{
    constexpr int kTolerance = 4;
    return std::abs(sent - read) <= kTolerance;
}

/** Accepts the steps on either side of what was sent, and what the link made of it. */
bool compareValuesFromSet(int sent, int read, std::span<const int> steps, std::span<const int> linkTable)
{
    const auto index = std::min(std::ranges::lower_bound(steps, sent) - steps.begin(), std::ssize(steps) - 1);
    if (index == 0)
        return isNear(sent, read);
    const int below = index == 1 ? 0 : steps[index - 1];
    return read == sent || read == below || read == steps[index] || read == getClosestIntTo(sent, linkTable);
}

} // namespace

int getClosestIntTo(int value, std::span<const int> steps)
{
    return steps[GetBestIndexLookup(std::clamp(value, steps.front(), steps.back()), steps)];
}

bool readBackMatches(const AimerConfig& sent, const AimerConfig& read)
{
    return compareValuesFromSet(sent.aimerIntensity, read.aimerIntensity, AIMER_LOOKUP, AIMER_LOOKUP) &&
           isNear(sent.modulation, read.modulation) &&
           compareValuesFromSet(sent.illuminationIntensity, read.illuminationIntensity, illuminationLookup,
                                ILLUMINATION_LOOKUP);
}

} // namespace skaldo::kr7
