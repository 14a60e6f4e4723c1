#include "platform/camera/preview_layer.h"

#include "platform/camera/video_frame.h"
#include "platform/ui/canvas.h"
#include "platform/ui/geometry.h"

namespace skaldo {

PreviewLayer::PreviewLayer(ViewRect frame, ViewSize videoSize) : Layer(frame), videoSize_(videoSize)
{
    setClipsToBounds(true);
}

ViewSize PreviewLayer::uprightVideoSize() const
{
    return turnSize(videoSize_, quarterTurns_);
}

ViewRect PreviewLayer::visibleRect() const
{
    if (videoSize_.empty())
        return {0, 0, 1, 1};
    const ViewRect visible = visiblePart(videoSize_, turnSize(bounds().size(), quarterTurns_));
    return {visible.x / videoSize_.width, visible.y / videoSize_.height, visible.width / videoSize_.width,
            visible.height / videoSize_.height};
}

ViewPoint PreviewLayer::pointForCaptureDevicePointOfInterest(ViewPoint point) const
{
    const ViewPoint upright = turnPoint(point, {1, 1}, quarterTurns_);
    const ViewRect video = videoRect();
    return {video.x + upright.x * video.width, video.y + upright.y * video.height};
}

void PreviewLayer::paint(Canvas& canvas) const
{
    if (shown_)
        canvas.drawImage(turnImage(imageOfFrame(*shown_), quarterTurns_), videoRect());
}

ViewRect PreviewLayer::videoRect() const
{
    return aspectFill(uprightVideoSize(), bounds());
}

} // namespace skaldo
