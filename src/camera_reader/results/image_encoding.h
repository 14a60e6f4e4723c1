#pragma once

#include "camera_reader/protocol/framing.h"

#include <skaldo/image.h>

namespace skaldo {

/** The values of IMAGE.FORMAT. */
enum class ImageFormat { Bmp = 0, Jpeg = 1, Png = 2 };

struct ImageEncoding {
    ImageFormat format = ImageFormat::Jpeg;
    /** Of a JPEG, in percent. */
    int quality = 0;
    /** The share of each side that is left. */
    float scale = 1;
};

/** Empty for an empty image. */
ByteBuffer encodeImage(const Image& image, const ImageEncoding& encoding);

/** The largest part in the middle whose width over height is `ratio`; the whole image if the ratio is unknown. */
Image cropToRatio(const Image& image, float ratio);

} // namespace skaldo
