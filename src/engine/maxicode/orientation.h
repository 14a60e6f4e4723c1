#pragma once

#include "engine/finder/bullseye.h"
#include "engine/geometry/quad.h"

#include <optional>

namespace skaldo::maxicode {

/**
 * Finds the six orientation patterns around a bull's-eye that is taken to be this many modules across. Gives the inner
 * modules of four of them: in the symbol's upper left, right, lower right and left. All four are dark.
 */
std::optional<Quad> findOrientationModules(const BullseyeImage& image, const Bullseye& eye, float modulesAcross);

} // namespace skaldo::maxicode
