/*
 * Works through a queue of image files one at a time, loading and scanning on a worker while the
 * engine settings, reports and queue stay on the calling side. A file is decoded, shrunk to gray
 * and scanned at rising effort until a code turns up or the highest effort fails; finishing it
 * then starts the next. The front of the queue doubles as the busy marker, so it stays there until
 * its outcome has been reported. The scans use engine settings of their own, and the session's are
 * put back once the queue runs empty.
 */
#include "camera_reader/results/still_images.h"

#include "platform/image/transform.h"

namespace skaldo {
namespace {

constexpr int kMaxSide = 2200;
constexpr int kLowestEffort = 1;
constexpr int kHighestEffort = 5;

/** From pixels of the image that was decoded to pixels of the one that it was shrunk from. */
void scaleBack(TQResult& code, const Image& decoded, const Image& original)
{
    // Each axis has its own factor, since halving drops the remainder of an odd side: 3001 pixels
    // become 1500, a factor slightly above 2.
    const double scaleX = static_cast<double>(original.width()) / decoded.width();
    const double scaleY = static_cast<double>(original.height()) / decoded.height();
    if (code.locationPoints) {
        for (TQLocation::Point& corner : code.locationPoints->points)
            corner = {corner.x * scaleX, corner.y * scaleY};
    }
    code.moduleSizeX *= static_cast<float>(scaleX);
    code.moduleSizeY *= static_cast<float>(scaleY);
    code.imageWidth = original.width();
    code.imageHeight = original.height();
}

DecoderResult firstCodeIn(const Image& gray)
{
    auto codes = scanGrayscale(gray.pixels(), gray.width(), gray.height());
    return codes.empty() ? DecoderResult::createFailure() : DecoderResult::createSuccess(std::move(codes.front()));
}

} // namespace

Image grayscaleForDecoding(const Image& image)
{
    int width = image.width();
    int height = image.height();
    // Both sides are halved together, which keeps the proportions: 5000 by 3000 becomes 2500 by
    // 1500, then 1250 by 750.
    while (width > kMaxSide || height > kMaxSide) {
        width /= 2;
        height /= 2;
    }
    const Image gray = convertImage(image, PixelFormat::Gray8);
    return width == image.width() && height == image.height() ? gray : scaleImage(gray, width, height);
}

StillImageDecoder::~StillImageDecoder()
{
    // Completions no longer arrive after destruction, so with files left finish() cannot restore
    // the engine.
    if (!files_.empty())
        restoreEngine();
}

void StillImageDecoder::scanImage(ByteBuffer file)
{
    files_.push_back(std::move(file));
    if (files_.size() == 1)
        startNext();
}

void StillImageDecoder::startNext()
{
    // Moving the bytes out leaves an empty entry at the front, so scanImage() still sees a decoder
    // at work.
    auto load = [file = std::move(files_.front())] {
        const Image image = decodeImage(file);
        return Picture{image, grayscaleForDecoding(image)};
    };
    // If loading throws, the worker passes a default Picture.
    worker_.run(std::move(load), [this](const Picture& picture) {
        if (picture.gray.empty())
            finish(picture, DecoderResult::createFailure());
        else
            scanAtEffort(picture, kLowestEffort);
    });
}

void StillImageDecoder::scanAtEffort(const Picture& picture, int effort)
{
    TQB_setScanningRect(kCodeMaskAll & ~kCodeMaskTelepen, 0, 0, 100, 100);
    TQB_setLevel(effort);
    worker_.run([gray = picture.gray] { return firstCodeIn(gray); },
                [this, picture, effort](DecoderResult outcome) {
                    if (outcome.succeeded() || effort == kHighestEffort)
                        finish(picture, std::move(outcome));
                    else
                        scanAtEffort(picture, effort + 1);
                });
}

void StillImageDecoder::finish(const Picture& picture, DecoderResult outcome)
{
    // This comes before any report, because the reporter draws over the last frame.
    reader_.handler->setLastFrame(picture.original);
    if (outcome.succeeded()) {
        scaleBack(*outcome.result, picture.gray, picture.original);
        onCode_(std::move(*outcome.result));
    } else if (picture.original.empty()) {
        // IMAGE.LOAD was answered before its bytes came, so only a whole bad read can tell the host.
        logMessage("{}: The upload is not an image", kCameraReaderName);
        reporter_.reportNoRead();
    } else {
        reporter_.reportUnreadUpload();
    }

    // Popping only after the report keeps a file that is added during it from starting a second
    // chain.
    files_.pop_front();
    if (files_.empty())
        restoreEngine();
    else
        startNext();
}

void StillImageDecoder::restoreEngine() const
{
    TQB_setLevel(reader_.settings.integer(kSettingEffort));
    reader_.handler->setDecoderROI();
}

} // namespace skaldo
