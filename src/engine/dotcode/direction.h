#pragma once

#include "engine/dotcode/grid.h"

#include <optional>

namespace skaldo::dotcode {

/** Rough steps, from the spectrum of the dot's surroundings. Nothing unless they show a grid that is about square. */
std::optional<GridSteps> getDotsDirection(const BinaryView& view, const Dot& dot);

} // namespace skaldo::dotcode
