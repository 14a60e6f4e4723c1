#pragma once

#include "engine/qr/pattern.h"

#include <array>
#include <optional>
#include <vector>

namespace skaldo::qr {

struct SightedFinder {
    QRPattern pattern;
    int sightings = 1;
};

/** The three that are most alike in module size and, among those, were sighted most often. */
std::optional<std::array<QRPattern, 3>> selectBestPatterns(std::vector<SightedFinder> finders);

/** The corner finder is the one opposite the longest side; the top right one comes next, going clockwise. */
Finders orderBestPatterns(const std::array<QRPattern, 3>& patterns);

} // namespace skaldo::qr
