/*
 * Shrinks and encodes images, and crops them around their middle.
 */
#include "camera_reader/results/image_encoding.h"

#include "camera/bitmap_generator.h"
#include "platform/image/transform.h"

#include <algorithm>
#include <cmath>

namespace skaldo {
namespace {

/** At least one pixel, and at most the side that it is taken from. */
int partOfSide(float length, int side)
{
    return std::max(1, static_cast<int>(std::lround(std::min(length, static_cast<float>(side)))));
}

Image shrunk(const Image& image, float scale)
{
    // Images are never enlarged; a scale of 1 or more leaves them as they are.
    if (scale >= 1)
        return image;
    return scaleImage(image, partOfSide(image.width() * scale, image.width()),
                      partOfSide(image.height() * scale, image.height()));
}

} // namespace

ByteBuffer encodeImage(const Image& image, const ImageEncoding& encoding)
{
    const Image scaled = shrunk(image, encoding.scale);
    switch (encoding.format) {
    case ImageFormat::Png: return encodePng(scaled);
    case ImageFormat::Jpeg: return encodeJpeg(scaled, encoding.quality);
    // The format may come from an integer setting, so values outside the enum end up here as BMP
    // too.
    default: return BitmapGenerator::bitmapDataWithFileHeaderFromImage(scaled);
    }
}

Image cropToRatio(const Image& image, float ratio)
{
    // Written this way round to catch NaN as well as zero and negative ratios.
    if (!(ratio > 0))
        return image;
    // One of the two sides keeps its full length. A 1280 by 720 image with ratio 1 gives 720 by
    // 720, cut at x = 280 and y = 0.
    const int width = partOfSide(image.height() * ratio, image.width());
    const int height = partOfSide(image.width() / ratio, image.height());
    return cropImage(image, (image.width() - width) / 2, (image.height() - height) / 2, width, height);
}

} // namespace skaldo
