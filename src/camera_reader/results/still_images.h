#pragma once

#include "camera_reader/camera_reader.h"
#include "camera_reader/results/result_reporter.h"
#include "camera_reader/serial_worker.h"

#include <deque>
#include <functional>

namespace skaldo {

/** The image in gray, with both sides halved until neither is above 2200 pixels. */
Image grayscaleForDecoding(const Image& image);

/** Decodes uploaded image files, one after the other, each at the lowest effort that finds a code. Main queue only. */
class StillImageDecoder {
public:
    /** Is given an image's first code, once the image is the camera's last frame. */
    using CodeHandler = std::function<void(TQResult)>;

    StillImageDecoder(CameraReader& reader, ResultReporter& reporter, CodeHandler onCode)
        : reader_(reader), reporter_(reporter), onCode_(std::move(onCode))
    {
    }
    ~StillImageDecoder();

    void scanImage(ByteBuffer file);

private:
    struct Picture {
        Image original;
        Image gray;
    };

    void startNext();
    void scanAtEffort(const Picture& picture, int effort);
    void finish(const Picture& picture, DecoderResult outcome);
    void restoreEngine() const;

    CameraReader& reader_;
    ResultReporter& reporter_;
    const CodeHandler onCode_;
    /** The first stands for the one that is being decoded. */
    std::deque<ByteBuffer> files_;
    SerialWorker worker_;
};

} // namespace skaldo
