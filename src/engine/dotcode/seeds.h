#pragma once

#include "engine/dotcode/dots.h"

#include <vector>

namespace skaldo::dotcode {

/** The first few strong dots that a scan of the square block meets, working outwards from its centre. */
std::vector<Dot> findSeeds(const BinaryView& view, PointI center, int size);

} // namespace skaldo::dotcode
