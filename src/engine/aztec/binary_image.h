#pragma once

#include "engine/image/gray_image.h"
#include "engine/image/pixel.h"

#include <optional>

namespace skaldo::aztec {

/** An image seen as ink and background. A pixel's own value lies at its whole coordinates. */
struct BinaryImage {
    GrayView pixels;
    /** What lies below it is dark. */
    int threshold = 128;
    /** The symbol is printed light on dark. */
    bool lightCenter = false;

    bool isInk(float gray) const { return (gray < static_cast<float>(threshold)) != lightCenter; }
};

/** Whether the nearest pixel is ink. Along the image's border and outside it, none is. */
inline bool AZTEC_imageGet(const BinaryImage& image, TQPointF p)
{
    const PointI pixel{roundF(p.x), roundF(p.y)};
    return RectI{1, 1, image.pixels.width() - 2, image.pixels.height() - 2}.contains(pixel) &&
           image.isInk(image.pixels(pixel.x, pixel.y));
}

/** Whether a point between pixels is ink; nothing along the image's border and outside it. */
inline std::optional<bool> AZTEC_imageGetF(const BinaryImage& image, TQPointF p)
{
    if (!isInterior(image.pixels, p))
        return std::nullopt;
    return image.isInk(interpolate(image.pixels, p.x, p.y));
}

} // namespace skaldo::aztec
