#pragma once

#include <skaldo/image.h>

#include <cstdint>
#include <vector>

namespace skaldo {

/** The pixels of an image in the making, all zero at first. The size must be valid. */
class Pixels {
public:
    Pixels(int width, int height, PixelFormat format)
        : width_(width), height_(height), format_(format), bytes_(static_cast<std::size_t>(stride()) * height)
    {
    }

    int stride() const { return width_ * bytesPerPixel(format_); }
    std::uint8_t* data() { return bytes_.data(); }
    std::uint8_t* row(int y) { return data() + static_cast<std::size_t>(y) * stride(); }

    Image toImage() && { return {width_, height_, format_, std::move(bytes_)}; }

private:
    int width_;
    int height_;
    PixelFormat format_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace skaldo
