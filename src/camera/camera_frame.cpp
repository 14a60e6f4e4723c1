#include "camera/camera_frame.h"

#include "platform/camera/video_frame.h"
#include "platform/ui/geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace skaldo {
namespace {

ViewSize sizeOf(int width, int height)
{
    return {static_cast<double>(width), static_cast<double>(height)};
}

int wholePixels(double length)
{
    return static_cast<int>(std::lround(length));
}

CameraFrame cameraFrameOf(const VideoFrame& video, const Framing& framing)
{
    CameraFrame result{.frameOrientation = framing.orientation,
                       .takenByCamera = true,
                       .sensorSize = sizeOf(video.width, video.height)};
    if (framing.orientation == FrameOrientation::PortraitUpsideDown)
        return result;

    const int turns = quarterTurnsFor(framing.orientation);
    const ViewRect visible = visiblePart(turnSize(result.sensorSize, turns), framing.viewSize);
    result.cropOrigin = {std::floor(visible.x), std::floor(visible.y)};
    result.frame = cropImage(turnImage(imageOfFrame(video), turns), wholePixels(result.cropOrigin.x),
                             wholePixels(result.cropOrigin.y), std::max(1, wholePixels(visible.width)),
                             std::max(1, wholePixels(visible.height)));
    return result;
}

} // namespace

FrameOrientation frameOrientationFor(InterfaceOrientation orientation, bool frontCamera)
{
    if (orientation == InterfaceOrientation::PortraitUpsideDown)
        return FrameOrientation::PortraitUpsideDown;
    if (orientation == (frontCamera ? InterfaceOrientation::LandscapeLeft : InterfaceOrientation::LandscapeRight))
        return FrameOrientation::Landscape;
    return isPortrait(orientation) ? FrameOrientation::Portrait : FrameOrientation::LandscapeTurned;
}

int quarterTurnsFor(FrameOrientation orientation)
{
    switch (orientation) {
    case FrameOrientation::Portrait: return 1;
    case FrameOrientation::LandscapeTurned: return 2;
    case FrameOrientation::PortraitUpsideDown: return 3;
    default: return 0;
    }
}

ViewPoint CameraFrame::imagePointFor(ViewPoint decodedPixel) const
{
    const ViewPoint upright = turnPoint(decodedPixel, sensorSize, quarterTurnsFor(frameOrientation));
    return {upright.x - cropOrigin.x, upright.y - cropOrigin.y};
}

void LastFrame::setFraming(Framing framing)
{
    const std::lock_guard lock(mutex_);
    framing_ = framing;
}

void LastFrame::keep(VideoFrame frame)
{
    const std::lock_guard lock(mutex_);
    kept_ = Kept{.video = std::move(frame), .framing = framing_};
}

void LastFrame::keep(Image image)
{
    const std::lock_guard lock(mutex_);
    kept_ = Kept{.image = std::move(image), .framing = {.orientation = FrameOrientation::Landscape}};
}

CameraFrame LastFrame::get() const
{
    std::unique_lock lock(mutex_);
    const Kept kept = kept_.value_or(Kept{.framing = framing_});
    lock.unlock();

    if (kept.video)
        return cameraFrameOf(*kept.video, kept.framing);
    return {.frame = kept.image,
            .frameOrientation = kept.framing.orientation,
            .sensorSize = sizeOf(kept.image.width(), kept.image.height())};
}

} // namespace skaldo
