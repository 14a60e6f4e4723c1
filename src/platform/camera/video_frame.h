#pragma once

#include "platform/image/transform.h"

#include <skaldo/camera.h>

#include <memory>

namespace skaldo {

/** Whether the sizes make sense and the planes hold all their rows. */
bool isWellFormed(const VideoFrame& frame);

/** The frame with planes that outlive the camera's call: shared if they have a storage, else copied. */
VideoFrame retainFrame(const VideoFrame& frame);

/** A frame of the picture, taken now. */
VideoFrame frameOfPicture(std::shared_ptr<const Yuv420Picture> picture);

/** Bgra32, without the padding of the rows. */
Image imageOfFrame(const VideoFrame& frame);

} // namespace skaldo
