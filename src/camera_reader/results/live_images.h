#pragma once

#include "camera_reader/camera_reader.h"
#include "camera_reader/results/image_encoding.h"
#include "camera_reader/serial_worker.h"

#include <functional>

namespace skaldo {

/** Encodes the camera's last frame on request. Completions get no bytes if there is no frame. Main queue only. */
class LiveImages {
public:
    using ImageHandler = std::function<void(ByteBuffer file)>;

    explicit LiveImages(CameraReader& reader) : reader_(reader) {}

    /** In the shape of the preview. In live mode it waits for the mode's first frame. */
    void returnLiveImage(const ImageEncoding& encoding, ImageHandler completion);
    /** The frame as it is. Answers true, and does nothing, if the host shows the preview in a view of its own. */
    bool returnResultForLiveImage(const ImageEncoding& encoding, ImageHandler completion);

private:
    void encodeLastFrame(const ImageEncoding& encoding, float ratio, ImageHandler completion);

    CameraReader& reader_;
    SerialWorker encoder_;
    CallbackScope callbacks_;
};

} // namespace skaldo
