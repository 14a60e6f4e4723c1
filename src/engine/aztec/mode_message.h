#pragma once

#include "engine/aztec/binary_image.h"
#include "engine/aztec/format.h"
#include "engine/aztec/locator.h"

#include <optional>

namespace skaldo::aztec {

/** The bull's-eye with its corners in the symbol's own order, from the top left, as the orientation marks give it. */
std::optional<SquareBullseye> orientBullseye(const BinaryImage& image, SquareBullseye eye);

/** Reads the mode message around an oriented bull's-eye. The format is a valid one. */
std::optional<Format> extractParameters(const BinaryImage& image, const SquareBullseye& eye);

} // namespace skaldo::aztec
