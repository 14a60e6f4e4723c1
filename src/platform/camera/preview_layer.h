#pragma once

#include <skaldo/camera.h>
#include <skaldo/layer.h>

#include <optional>

namespace skaldo {

/** Shows a camera's frames turned upright, and enlarged until they fill the layer; what overhangs is cut off evenly. */
class PreviewLayer : public Layer {
public:
    PreviewLayer(ViewRect frame, ViewSize videoSize);

    /** The clockwise turn that makes the camera's frames stand upright, 0 to 3. */
    int quarterTurns() const { return quarterTurns_; }
    void setQuarterTurns(int quarterTurns) { quarterTurns_ = quarterTurns; }

    ViewSize uprightVideoSize() const;

    /** The frame must have a storage. It is converted only if the layer is rendered. */
    void showFrame(std::optional<VideoFrame> frame) { shown_ = std::move(frame); }
    const std::optional<VideoFrame>& shownFrame() const { return shown_; }

    /** The part of the camera's frame that is shown, in fractions of the frame. A layer without an area shows it all.
     */
    ViewRect visibleRect() const;
    /** From fractions of the camera's frame to points of the layer. */
    ViewPoint pointForCaptureDevicePointOfInterest(ViewPoint point) const;

protected:
    void paint(Canvas& canvas) const override;

private:
    /** Where the whole upright frame lies, in points of the layer. */
    ViewRect videoRect() const;

    ViewSize videoSize_;
    int quarterTurns_ = 0;
    std::optional<VideoFrame> shown_;
};

} // namespace skaldo
