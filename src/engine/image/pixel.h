#pragma once

#include "engine/geometry/point.h"
#include "engine/image/gray_image.h"

#include <cassert>
#include <cstdint>

// Grey values between pixels. A pixel's own value lies at its whole coordinates.

namespace skaldo {

/** Bilinear and unchecked: the four pixels around the point must be in the image. */
inline float interpolate(const GrayView& image, float x, float y)
{
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    assert(image.contains(column + 1, row + 1));
    const std::uint8_t* upper = &image(column, row);
    const std::uint8_t* lower = upper + image.stride();

    const float across = x - static_cast<float>(column);
    const float top = static_cast<float>(upper[0]) + across * static_cast<float>(upper[1] - upper[0]);
    const float bottom = static_cast<float>(lower[0]) + across * static_cast<float>(lower[1] - lower[0]);
    return top + (y - static_cast<float>(row)) * (bottom - top);
}

/** Whether G_getPixel_f reads the image here: inside its frame of one pixel. Never for NaN. */
inline bool isInterior(const GrayView& image, TQPointF p)
{
    return p.x >= 1 && p.y >= 1 && p.x < static_cast<float>(image.width() - 1) &&
           p.y < static_cast<float>(image.height() - 1);
}

/** White outside the interior. */
inline float G_getPixel_f(const GrayView& image, TQPointF p)
{
    if (isInterior(image, p)) [[likely]]
        return interpolate(image, p.x, p.y);
    return kWhite;
}

inline float G_getPixel_f(const GrayView& image, float x, float y)
{
    return G_getPixel_f(image, {x, y});
}

/** Truncated. Black for NaN and outside 2 to size - 2. */
inline int G_imageGetF(const GrayView& image, TQPointF p)
{
    const bool inside = p.x >= 2 && p.y >= 2 && p.x <= static_cast<float>(image.width() - 2) &&
                        p.y <= static_cast<float>(image.height() - 2);
    return inside ? static_cast<int>(interpolate(image, p.x, p.y)) : kBlack;
}

/** In 8.8 fixed point, truncated. White where one of the four pixels is missing. */
inline int G_getPixel_i(const GrayView& image, TQPointF p)
{
    constexpr int kFractionBits = 8;
    constexpr int kOne = 1 << kFractionBits;

    const PointI fixed = toPointI(p * kOne);
    const int x = fixed.x >> kFractionBits;
    const int y = fixed.y >> kFractionBits;
    if (!image.contains(x, y) || !image.contains(x + 1, y + 1))
        return kWhite;

    const auto along = [&](int row) {
        return image(x, row) * kOne + (image(x + 1, row) - image(x, row)) * (fixed.x % kOne);
    };
    const int top = along(y);
    return (top + (((along(y + 1) - top) * (fixed.y % kOne)) >> kFractionBits)) >> kFractionBits;
}

} // namespace skaldo
