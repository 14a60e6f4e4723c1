#pragma once

#include <skaldo/image.h>

#include <cstdint>
#include <span>
#include <vector>

// All of these give an empty image for an empty image, and where the result would have no valid size.
namespace skaldo {

/** Gray is full-range BT.601 luma; what is transparent comes out black. */
Image convertImage(const Image& image, PixelFormat format);

/** Clockwise; negative turns go the other way. */
Image turnImage(const Image& image, int quarterTurns);

/** Averages when it shrinks and interpolates when it enlarges. */
Image scaleImage(const Image& image, int width, int height);

/** The part of the rectangle that lies within the image. */
Image cropImage(const Image& image, int left, int top, int width, int height);

/**
 * A full-range 4:2:0 bi-planar picture (NV12). The chroma plane has a Cb, Cr pair for every 2 x 2 pixels, rounded up.
 * Strides are in bytes.
 */
struct Yuv420View {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> luma;
    int lumaStride = 0;
    std::span<const std::uint8_t> chroma;
    int chromaStride = 0;
};

/** Bgra32; empty if a plane is too small for the picture. */
Image imageFromYuv420(const Yuv420View& picture);

struct Yuv420Picture {
    int width = 0;
    int height = 0;
    /** Of both planes. */
    int stride = 0;
    std::vector<std::uint8_t> luma;
    std::vector<std::uint8_t> chroma;

    Yuv420View view() const { return {width, height, luma, stride, chroma, stride}; }
};

/** Rows are padded with zeros up to `minStride`, and to an even length. */
Yuv420Picture yuv420FromImage(const Image& image, int minStride = 0);

} // namespace skaldo
