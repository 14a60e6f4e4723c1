#pragma once

#include "engine/image/gray_image.h"

#include <cstdint>

namespace skaldo::aztec {

/**
 * For each cell, the fewest changes of colour on any way to it from outside, where all is light. Dark cells are thus
 * odd, and a bull's-eye is a pyramid that rises by one with each ring.
 */
using RingMap = Plane<std::uint16_t>;

/** One cell for every step-th pixel of every step-th row. A pixel below the threshold is dark. */
RingMap makeRingMap(const GrayView& image, int threshold, int step);

} // namespace skaldo::aztec
