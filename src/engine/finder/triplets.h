#pragma once

#include "engine/finder/candidate.h"

#include <span>
#include <vector>

namespace skaldo {

/**
 * Groups the QR finders among the candidates into the corners of possible symbols, in the order of their corner
 * finders. Each group is listed with its other two finders in both orders, since a symbol may be mirrored.
 */
std::vector<FinderTriplet> TQB_findPossibleTripplets(std::span<const TQFinderCandidate> candidates);

} // namespace skaldo
