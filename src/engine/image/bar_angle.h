#pragma once

#include "engine/image/gray_image.h"

#include <optional>

namespace skaldo {

constexpr int kMaxHoughWindow = 64;

struct HoughPeak {
    /** Across the line: 0 for a vertical one, 90 for a horizontal one. A multiple of 5.625 below 180. */
    float degrees = 0;
    int votes = 0;
};

/** The darkest straight line of a window of at most kMaxHoughWindow pixels a side, less a frame of three pixels. */
std::optional<HoughPeak> g_houghAngle(const GrayView& window);

/** Dark where a pixel is lighter than the two next to it on each side; white elsewhere, and in a frame of two pixels.
 */
GrayImage g_detectEdges(const GrayView& image);

/** The direction across the bars in the middle of the area, in degrees as in HoughPeak; nothing where it is flat. */
std::optional<float> g_detectBarcodeAngle(const GrayView& image, const RectI& area);

} // namespace skaldo
