#pragma once

#include "engine/geometry/quad.h"
#include "engine/image/gray_image.h"

namespace skaldo {

/** Fills a triangle, clipped to the image less its top two rows, its last row and its outer columns. */
void TQB_fillTriangle(const MutableGrayView& image, std::uint8_t value, PointI a, PointI b, PointI c);

/** Fills a quadrilateral as two such triangles. One with a corner that is not finite fills nothing. */
void TQB_fillRect(const MutableGrayView& image, std::uint8_t value, const Quad& quad);

} // namespace skaldo
