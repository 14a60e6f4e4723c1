#pragma once

#include "engine/image/gray_image.h"
#include "engine/image/pixel.h"

#include <array>
#include <cstddef>
#include <optional>

namespace skaldo {

/** The grey thresholds of every search for QR patterns. Each tries the first few: the more effort, the more. */
constexpr std::array<int, 9> QR_thresholds = {128, 168, 188, 148, 108, 138, 118, 158, 98};

enum class PixelFilter {
    None,
    WeightedMean,  /**< the pixel counts as much as its four neighbours together */
    NeighbourMean, /**< the four neighbours alone */
};

/** An image seen as dark and light. Along its border and outside it, all is light. */
struct QRImage {
    GrayView pixels;
    /** What lies below it, after the filter and the inversion, is dark. */
    int threshold = QR_thresholds[0];
    PixelFilter filter = PixelFilter::None;
    /** For a symbol printed light on dark. */
    bool inverted = false;

    QRImage withThreshold(int other) const { return {pixels, other, filter, inverted}; }

    /** Applies the filter to the grey levels at and around a point, then the inversion and the threshold. */
    template <typename Point, typename GrayAt>
    bool isDark(Point p, GrayAt grayAt) const
    {
        int gray = grayAt(p);
        if (filter != PixelFilter::None) {
            const int around =
                grayAt(p + Point{1, 0}) + grayAt(p + Point{0, 1}) + grayAt(p - Point{1, 0}) + grayAt(p - Point{0, 1});
            gray = filter == PixelFilter::WeightedMean ? (4 * gray + around) / 8 : around / 4;
        }
        return isDark(gray);
    }

    bool isDark(int gray) const { return (inverted ? kWhite - gray : gray) < threshold; }
};

/** Whether a pixel is dark. */
inline bool QRimageGet(const QRImage& image, PointI p)
{
    return RectI{1, 1, image.pixels.width() - 2, image.pixels.height() - 2}.contains(p) &&
           image.isDark(p, [&](PointI q) -> int { return image.pixels(q.x, q.y); });
}

/** Whether a point between pixels lies where its samples read the image, not the light around it. */
inline bool isWithinSamples(const QRImage& image, TQPointF p)
{
    return p.x >= 2 && p.y >= 2 && p.x <= static_cast<float>(image.pixels.width() - 2) &&
           p.y <= static_cast<float>(image.pixels.height() - 2);
}

/** Whether a point between pixels is dark. */
inline bool QRimageGetF(const QRImage& image, TQPointF p)
{
    return isWithinSamples(image, p) &&
           image.isDark(p, [&](TQPointF q) { return static_cast<int>(G_getPixel_f(image.pixels, q)); });
}

/**
 * The lengths, in steps, of the run that holds the centre and of those on both sides of it. Nothing when one is longer
 * than maxRun.
 */
template <std::size_t Count>
std::optional<std::array<int, Count>> runsThrough(const QRImage& image, TQPointF center, TQPointF step, bool darkCenter,
                                                  int maxRun)
{
    constexpr int kMiddle = Count / 2;

    std::array<int, Count> runs{};
    for (const int side : {1, -1}) {
        const TQPointF stride = step * static_cast<float>(side);
        TQPointF p = side > 0 ? center : center + stride;
        bool dark = darkCenter;
        for (int ring = 0; ring <= kMiddle; ++ring, dark = !dark) {
            for (int& run = runs[kMiddle + side * ring]; QRimageGetF(image, p) == dark; p += stride) {
                if (++run > maxRun)
                    return std::nullopt;
            }
        }
    }
    return runs;
}

} // namespace skaldo
