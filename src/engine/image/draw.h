#pragma once

#include "engine/geometry/point.h"
#include "engine/image/gray_image.h"

#include <cstdint>
#include <string_view>

// For marking up an image while debugging.

namespace skaldo {

/** Draws the first point but not the last, and keeps clear of the image's edges by about three pixels. */
void g_drawLine(const MutableGrayView& image, PointI from, PointI to, std::uint8_t color);

/** Fills a cell of 8 x 8 pixels for each character, clipped to the image. All but printable ASCII is blank. */
void g_drawText(const MutableGrayView& image, PointI topLeft, std::string_view text, std::uint8_t ink,
                std::uint8_t paper);

} // namespace skaldo
