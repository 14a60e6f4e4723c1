#pragma once

#include "engine/aztec/binary_image.h"
#include "engine/aztec/locator.h"

#include <optional>

namespace skaldo::aztec {

/**
 * Places the corners between pixels, by fitting a line along each side of their ring. Across a symbol, half a pixel of
 * error in the bull's-eye grows to a whole module. Nothing when a side is too damaged to follow.
 */
std::optional<SquareBullseye> fitToRing(const BinaryImage& image, const SquareBullseye& eye);

} // namespace skaldo::aztec
