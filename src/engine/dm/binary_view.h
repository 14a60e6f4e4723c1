#pragma once

#include "engine/image/gray_image.h"
#include "engine/image/pixel.h"

#include <algorithm>

namespace skaldo::dm {

enum class Polarity { DarkOnLight, LightOnDark };

/** No edge of a symbol is longer, in pixels. */
constexpr float kMaxLength = 10000;

/** False also for what degenerate corners yield. */
constexpr bool isUsableLength(float length)
{
    return length > 0 && length <= kMaxLength;
}

/** An image seen through a threshold. "Dark" is the colour of the finder, whichever that is. */
class BinaryView {
public:
    BinaryView(const GrayView& image, int threshold, Polarity polarity)
        : image_(image), threshold_(threshold), polarity_(polarity)
    {
    }

    const GrayView& gray() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    int threshold() const { return threshold_; }
    Polarity polarity() const { return polarity_; }

    /** Interpolated, at any point. The image is surrounded by white. */
    bool isDark(TQPointF point) const
    {
        return (G_getPixel_f(image_, point) < static_cast<float>(threshold_)) == (polarity_ == Polarity::DarkOnLight);
    }

    // These take positions within the image, and include both ends.

    bool isDarkPixel(PointI pixel) const { return isDarkValue(image_(pixel.x, pixel.y)); }

    bool rowHasDarkPixel(int y, int left, int right) const
    {
        return std::ranges::any_of(image_.row(y).subspan(left, right - left + 1),
                                   [this](int value) { return isDarkValue(value); });
    }

    bool columnHasDarkPixel(int x, int top, int bottom) const
    {
        for (int y = top; y <= bottom; ++y) {
            if (isDarkPixel({x, y}))
                return true;
        }
        return false;
    }

private:
    bool isDarkValue(int value) const
    {
        return polarity_ == Polarity::DarkOnLight ? value < threshold_ : value > threshold_;
    }

    GrayView image_;
    int threshold_;
    Polarity polarity_;
};

} // namespace skaldo::dm
