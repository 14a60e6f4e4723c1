#pragma once

#include "engine/image/gray_image.h"

#include <cstdint>
#include <span>
#include <vector>

// Rows and columns that do not fill a whole group are dropped, and a crop is clipped to the image.

namespace skaldo {

/** Half the width and height. Each pixel is quartered before the four are added, so white becomes 252. */
GrayImage TQ_ScaleDown2X(const GrayView& image);

/** Each row is the mean of 2, 4 or 8 rows, rounded down. */
GrayImage resizeH2Crop(const GrayView& image, const RectI& crop);
GrayImage resizeH4Crop(const GrayView& image, const RectI& crop);
GrayImage resizeH8Crop(const GrayView& image, const RectI& crop);
GrayImage resizeH4(const GrayView& image);

/**
 * Each row is the sum of rowCount rows, stretched to a negative: the largest sum is black and the smallest white. With
 * invert the pixels are inverted before and after, which changes only the rounding and makes equal sums white.
 */
GrayImage resizeHnCrop(const GrayView& image, const RectI& crop, int rowCount, bool invert);

enum class RowMode {
    Copy,
    Smooth, /**< with the weights 1/4, 1/2, 1/4; the end pixels are copied */
};

/** Writes as many pixels as the image is wide. */
void getRowNoAlloc(const GrayView& image, std::span<std::uint8_t> out, int y, RowMode mode = RowMode::Copy);
std::vector<std::uint8_t> getRow(const GrayView& image, int y, RowMode mode = RowMode::Copy);

} // namespace skaldo
