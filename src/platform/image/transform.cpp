/*
 * Converts, turns, scales and crops images, and translates them to and from YUV with halved
 * chroma, mostly through libyuv. Results are drawn into Pixels of the final size and then moved
 * into an Image; where nothing has to change, the input itself is returned. libyuv gets bare
 * pointers and cannot check lengths, so these must be right beforehand: Image vouches for its own
 * pixels, and holdsRows tests the planes of a Yuv420View. Both YUV directions use the full range,
 * which keeps them consistent.
 */
#include "platform/image/transform.h"

#include "platform/image/pixels.h"

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/rotate.h>
#include <libyuv/rotate_argb.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

#include <algorithm>
#include <array>

// libyuv names formats after the little-endian word: its ARGB is our Bgra32. J stands for full range.
namespace skaldo {
namespace {

// Indexed by the number of clockwise quarter turns.
constexpr std::array kRotations = {libyuv::kRotate0, libyuv::kRotate90, libyuv::kRotate180, libyuv::kRotate270};

int halfRoundedUp(int length)
{
    // An odd side keeps its last pixel: 5 pixels have 3 chroma samples.
    return (length + 1) / 2;
}

bool holdsRows(std::span<const std::uint8_t> plane, int stride, int rowLength, int rowCount)
{
    // The last row may lack its padding: 3 rows of 5 bytes at a stride of 8 need 2 * 8 + 5 = 21
    // bytes. Testing the stride first also rules out negative ones before the cast. There must be
    // at least one row.
    return stride >= rowLength && plane.size() >= static_cast<std::size_t>(stride) * (rowCount - 1) + rowLength;
}

Image resample(const Image& image, int width, int height)
{
    Pixels scaled(width, height, image.format());
    if (image.format() == PixelFormat::Gray8) {
        libyuv::ScalePlane(image.pixels().data(), image.bytesPerRow(), image.width(), image.height(), scaled.data(),
                           scaled.stride(), width, height, libyuv::kFilterBilinear);
    } else {
        libyuv::ARGBScale(image.pixels().data(), image.bytesPerRow(), image.width(), image.height(), scaled.data(),
                          scaled.stride(), width, height, libyuv::kFilterBilinear);
    }
    return std::move(scaled).toImage();
}

} // namespace

Image convertImage(const Image& image, PixelFormat format)
{
    if (image.empty() || image.format() == format)
        return image;
    Pixels converted(image.width(), image.height(), format);
    // There are two formats, so the target alone decides the function. Going to grey drops alpha.
    const auto convert = format == PixelFormat::Gray8 ? libyuv::ARGBToJ400 : libyuv::J400ToARGB;
    convert(image.pixels().data(), image.bytesPerRow(), converted.data(), converted.stride(), image.width(),
            image.height());
    return std::move(converted).toImage();
}

Image turnImage(const Image& image, int quarterTurns)
{
    // The cast makes turns to the left come out right: -1 becomes 2^32 - 1, whose remainder by 4
    // is 3.
    const auto turns = static_cast<unsigned>(quarterTurns) % kRotations.size();
    if (image.empty() || turns == 0)
        return image;
    const bool swapsSides = turns % 2 == 1;
    Pixels turned(swapsSides ? image.height() : image.width(), swapsSides ? image.width() : image.height(),
                  image.format());
    const auto turn = image.format() == PixelFormat::Gray8 ? libyuv::RotatePlane : libyuv::ARGBRotate;
    // Width and height are those of the source, even if the sides are swapped in the result.
    turn(image.pixels().data(), image.bytesPerRow(), turned.data(), turned.stride(), image.width(), image.height(),
         kRotations[turns]);
    return std::move(turned).toImage();
}

Image scaleImage(const Image& image, int width, int height)
{
    if (image.empty() || !Image::isValidSize(width, height))
        return {};
    // Interpolation skips pixels, and so thin bars, when it shrinks by more than half at a time. A side that grows
    // waits for the last step, which keeps the steps between within the size limit.
    Image scaled = image;
    // From 1000 to 100 the steps are 500, 250 and 125, and the last one below reaches 100. The
    // lower bound of the clamp allows halving at most, and the upper one keeps a side that grows
    // as it is.
    while (scaled.width() > 2 * width || scaled.height() > 2 * height) {
        scaled = resample(scaled, std::clamp(width, halfRoundedUp(scaled.width()), scaled.width()),
                          std::clamp(height, halfRoundedUp(scaled.height()), scaled.height()));
    }
    // Skips the last step if halving has hit the size exactly or if nothing had to change.
    return scaled.width() == width && scaled.height() == height ? scaled : resample(scaled, width, height);
}

Image cropImage(const Image& image, int left, int top, int width, int height)
{
    // Takes 64 bits so that left + width cannot overflow.
    const auto within = [](std::int64_t edge, int length) {
        return static_cast<int>(std::clamp<std::int64_t>(edge, 0, length));
    };
    const int x = within(left, image.width());
    const int y = within(top, image.height());
    // Clamps the right edge and not the width, so that a part cut off on the left is not added on
    // the right. Left -10 and width 50 in an image 100 wide keep columns 0 to 39, which are 40.
    const int keptWidth = within(std::int64_t{left} + width, image.width()) - x;
    const int keptHeight = within(std::int64_t{top} + height, image.height()) - y;
    // A rectangle outside the image, or one with a negative side, leaves nothing to keep and ends
    // here.
    if (!Image::isValidSize(keptWidth, keptHeight))
        return {};

    Pixels kept(keptWidth, keptHeight, image.format());
    for (int row = 0; row < keptHeight; ++row)
        std::copy_n(&image.row(y + row)[x * bytesPerPixel(image.format())], kept.stride(), kept.row(row));
    return std::move(kept).toImage();
}

Image imageFromYuv420(const Yuv420View& picture)
{
    // The size is tested first because holdsRows relies on at least one row. A chroma row holds a
    // pair of bytes for every two columns, so a width of 5 needs 6 bytes.
    if (!Image::isValidSize(picture.width, picture.height) ||
        !holdsRows(picture.luma, picture.lumaStride, picture.width, picture.height) ||
        !holdsRows(picture.chroma, picture.chromaStride, 2 * halfRoundedUp(picture.width),
                   halfRoundedUp(picture.height)))
        return {};

    Pixels pixels(picture.width, picture.height, PixelFormat::Bgra32);
    // NV12 has Cb before Cr in each pair, the order in which yuv420FromImage writes them.
    libyuv::NV12ToARGBMatrix(picture.luma.data(), picture.lumaStride, picture.chroma.data(), picture.chromaStride,
                             pixels.data(), pixels.stride(), &libyuv::kYuvJPEGConstants, picture.width, picture.height);
    return std::move(pixels).toImage();
}

Yuv420Picture yuv420FromImage(const Image& image, int minStride)
{
    if (image.empty())
        return {};
    const Image bgra = convertImage(image, PixelFormat::Bgra32);
    const int chromaWidth = halfRoundedUp(image.width());
    const int chromaHeight = halfRoundedUp(image.height());

    // Both planes share this stride. It is even, so that a chroma row consists of whole pairs:
    // width 5 gives 6, and with a minimum of 7 it gives 8.
    Yuv420Picture picture{image.width(), image.height(), 2 * std::max(chromaWidth, halfRoundedUp(minStride))};
    picture.luma.resize(static_cast<std::size_t>(picture.stride) * picture.height);
    picture.chroma.resize(static_cast<std::size_t>(picture.stride) * chromaHeight);

    Pixels cb(chromaWidth, chromaHeight, PixelFormat::Gray8);
    Pixels cr(chromaWidth, chromaHeight, PixelFormat::Gray8);
    // libyuv writes Cb and Cr into planes of their own here, so they are interleaved in a second
    // step.
    libyuv::ARGBToJ420(bgra.pixels().data(), bgra.bytesPerRow(), picture.luma.data(), picture.stride, cb.data(),
                       cb.stride(), cr.data(), cr.stride(), picture.width, picture.height);
    libyuv::MergeUVPlane(cb.data(), cb.stride(), cr.data(), cr.stride(), picture.chroma.data(), picture.stride,
                         chromaWidth, chromaHeight);
    return picture;
}

} // namespace skaldo
