#pragma once

#include "engine/dotcode/grid.h"

// Fills the grid by predicting each dot position from the nearest strong dot, which follows perspective and curves.

namespace skaldo::dotcode {

enum class StepQuality {
    Rough, /**< to be refined from dot to dot */
    Averaged,
};

/** Starts afresh and grows outwards from the seed. False unless the strong dots cover enough ground for a symbol. */
bool DCFillMatrix(DotGrid& grid, const BinaryView& view, const Dot& seed, GridSteps steps, StepQuality quality);

/** Looks again at the area's empty positions, from every side and with less regard for shape. */
void DCRescanMatrix(DotGrid& grid, const BinaryView& view, const GridSteps& steps, const SpanBox& area, Color color);

} // namespace skaldo::dotcode
