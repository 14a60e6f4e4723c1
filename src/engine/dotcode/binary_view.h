#pragma once

#include "engine/image/gray_image.h"
#include "engine/image/pixel.h"

#include <cstdint>

namespace skaldo::dotcode {

enum class Color : std::uint8_t { Dark, Light, Outside };

/** An image as it looks at one threshold. Its outermost pixels are never read. */
struct BinaryView {
    GrayView image;
    /** The darkest level that is light. */
    int threshold = 0;

    RectI interior() const { return {1, 1, image.width() - 2, image.height() - 2}; }

    /** Dark outside the interior. */
    Color pixel(PointI p) const
    {
        return interior().contains(p) && image(p.x, p.y) >= threshold ? Color::Light : Color::Dark;
    }

    Color sample(TQPointF p) const
    {
        if (!isInterior(image, p))
            return Color::Outside;
        return interpolate(image, p.x, p.y) >= static_cast<float>(threshold) ? Color::Light : Color::Dark;
    }
};

} // namespace skaldo::dotcode
