#pragma once

#include "camera/aimer/command_frame.h"

#include <span>

// The intensities that a user can choose from, in percent.
namespace skaldo::kr7 {

/** The aimer's steps are those of the link. The illumination's are finer, and the link rounds them once more. */
inline constexpr int illuminationLookup[] = {32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 84, 92, 100};

/** The nearest of the ascending steps, the lower of two that are equally near. */
int getClosestIntTo(int value, std::span<const int> steps);

/** Whether the intensities and the modulation that were read back are near enough to those that were sent. */
bool readBackMatches(const AimerConfig& sent, const AimerConfig& read);

} // namespace skaldo::kr7
