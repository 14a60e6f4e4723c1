#pragma once

#include <skaldo/image.h>

#include <cstdint>
#include <vector>

namespace skaldo {

/** A 32-bit BMP file of an image, whole or in its two parts. An empty image gives no bytes. Any thread may use it. */
class BitmapGenerator {
public:
    BitmapGenerator() = delete;

    static std::vector<std::uint8_t> bitmapDataWithFileHeaderFromImage(const Image& image);
    static std::vector<std::uint8_t> bitmapFileHeaderDataFromImage(const Image& image);
    static std::vector<std::uint8_t> bitmapDataFromImage(const Image& image);
};

} // namespace skaldo
