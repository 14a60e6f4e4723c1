/*
 * Fetches the last frame and has a worker crop and encode it, so that the caller does not wait for
 * the encoder.
 */
#include "camera_reader/results/live_images.h"

namespace skaldo {

void LiveImages::returnLiveImage(const ImageEncoding& encoding, ImageHandler completion)
{
    reader_.handler->liveMode().whenFrameIsReady(callbacks_.guard([this, encoding, completion = std::move(completion)] {
        encodeLastFrame(encoding, reader_.handler->getScannerRatio(), completion);
    }));
}

bool LiveImages::returnResultForLiveImage(const ImageEncoding& encoding, ImageHandler completion)
{
    if (reader_.previewView)
        return true;
    // Ratio 0 makes cropToRatio return the whole frame.
    encodeLastFrame(encoding, 0, std::move(completion));
    return false;
}

void LiveImages::encodeLastFrame(const ImageEncoding& encoding, float ratio, ImageHandler completion)
{
    // Fetched before the job is handed over, so the job itself uses neither the reader nor this
    // object.
    const Image image = reader_.handler->getLastFrame().frame;
    encoder_.run([image, encoding, ratio] { return encodeImage(cropToRatio(image, ratio), encoding); },
                 std::move(completion));
}

} // namespace skaldo
