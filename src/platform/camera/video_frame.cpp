#include "platform/camera/video_frame.h"

#include "platform/timer.h"

#include <utility>

namespace skaldo {
namespace {

std::size_t lumaSize(const VideoFrame& frame)
{
    return static_cast<std::size_t>(frame.lumaStride) * static_cast<std::size_t>(frame.height);
}

std::size_t chromaSize(const VideoFrame& frame)
{
    return static_cast<std::size_t>(frame.chromaStride) * static_cast<std::size_t>((frame.height + 1) / 2);
}

} // namespace

bool isWellFormed(const VideoFrame& frame)
{
    return Image::isValidSize(frame.width, frame.height) && frame.lumaStride >= frame.width &&
           frame.chromaStride >= (frame.width + 1) / 2 * 2 && frame.luma.size() >= lumaSize(frame) &&
           frame.chroma.size() >= chromaSize(frame);
}

VideoFrame retainFrame(const VideoFrame& frame)
{
    if (frame.storage)
        return frame;

    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    bytes->reserve(lumaSize(frame) + chromaSize(frame));
    for (const auto plane : {frame.luma.first(lumaSize(frame)), frame.chroma.first(chromaSize(frame))})
        bytes->insert(bytes->end(), plane.begin(), plane.end());

    VideoFrame copy = frame;
    copy.luma = std::span(*bytes).first(lumaSize(frame));
    copy.chroma = std::span(*bytes).subspan(lumaSize(frame));
    copy.storage = std::move(bytes);
    return copy;
}

VideoFrame frameOfPicture(std::shared_ptr<const Yuv420Picture> picture)
{
    VideoFrame frame{.width = picture->width,
                     .height = picture->height,
                     .luma = picture->luma,
                     .lumaStride = picture->stride,
                     .chroma = picture->chroma,
                     .chromaStride = picture->stride,
                     .timestamp = uptime()};
    frame.storage = std::move(picture);
    return frame;
}

Image imageOfFrame(const VideoFrame& frame)
{
    return imageFromYuv420({frame.width, frame.height, frame.luma, frame.lumaStride, frame.chroma, frame.chromaStride});
}

} // namespace skaldo
