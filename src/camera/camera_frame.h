#pragma once

#include <skaldo/application.h>
#include <skaldo/camera.h>
#include <skaldo/image.h>

#include <mutex>
#include <optional>

namespace skaldo {

/** How a camera's frame lies on the screen. */
enum class FrameOrientation {
    /** It stands upright after a quarter turn clockwise. */
    Portrait = 0,
    /** It stands as the sensor delivers it. */
    Landscape = 1,
    LandscapeTurned = 2,
    /** No image is made of such a frame. */
    PortraitUpsideDown = 3,
};

FrameOrientation frameOrientationFor(InterfaceOrientation orientation, bool frontCamera);

/** The clockwise turn that makes the frame stand upright. */
int quarterTurnsFor(FrameOrientation orientation);

/**
 * A frame as the user saw it: upright, cut to what the preview showed, and at the camera's full resolution. Or an
 * image that was handed over to be kept, as it was given.
 */
struct CameraFrame {
    /** Empty if there is none. */
    Image frame;
    FrameOrientation frameOrientation = FrameOrientation::Portrait;
    /** Only the camera's frames are shrunk to the image scale when they are sent. */
    bool takenByCamera = false;
    /** The camera's whole frame, unturned and without the padding of its rows. */
    ViewSize sensorSize;
    /** Where `frame` begins within the whole upright frame. */
    ViewPoint cropOrigin;

    /** Where a pixel of the decoded frame, such as a code's corner, lies in `frame`. */
    ViewPoint imagePointFor(ViewPoint decodedPixel) const;
};

/** How the preview shows the camera's frames. */
struct Framing {
    FrameOrientation orientation = FrameOrientation::Portrait;
    ViewSize viewSize;
};

/** The frame that was last worth keeping. Keeping one is cheap: its image is made on demand. Any thread may use it. */
class LastFrame {
public:
    /** For the frames that are kept from now on. */
    void setFraming(Framing framing);

    /** The frame must have a storage. */
    void keep(VideoFrame frame);
    /** An image that already stands upright. */
    void keep(Image image);

    CameraFrame get() const;

private:
    struct Kept {
        std::optional<VideoFrame> video;
        Image image;
        Framing framing;
    };

    mutable std::mutex mutex_;
    Framing framing_;
    std::optional<Kept> kept_;
};

} // namespace skaldo
