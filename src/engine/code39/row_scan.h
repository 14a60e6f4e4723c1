#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo::code39 {

/**
 * Looks for a vehicle identification number in every few rows of the family's scanning rectangle. It finds bars as
 * dips of the grey level, and so reads symbols too faint or too small to be cut at a threshold.
 */
void CODE39_scanGrayscale(const ONEDCtx& ctx);

} // namespace skaldo::code39
