#pragma once

#include "engine/pdf417/code_matrix.h"
#include "engine/pdf417/layout.h"

namespace skaldo::pdf417 {

/**
 * Samples the modules of every cell where the layout puts them, many times with small offsets, and lets the samplings
 * vote. Much slower than lines, but it needs no sharp edges and follows rows that bend. Takes a level from 0 to 4.
 */
CodeMatrix PDF_scanCodewordsByMatrix(const GrayView& image, const Layout& layout, int level);

} // namespace skaldo::pdf417
