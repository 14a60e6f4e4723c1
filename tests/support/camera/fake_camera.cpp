/*
 * Stands in for a device's camera: from start() to stop() it holds a sink and passes it pictures,
 * on a repeating timer or when a test calls sendFrame(). Each such frame asks cover first and the
 * scene second; null from both sends nothing. show() and showNothing() install scenes too. These
 * are drawn only when a frame needs them, because their size comes from settings, which start()
 * fills in.
 */
#include "support/camera/fake_camera.h"

#include "platform/camera/video_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace skaldo::test {
namespace {

constexpr std::uint8_t kWhite = 255;
constexpr std::uint8_t kNoColor = 128;

CameraFormat phoneFormat(int width, int height, double maxFrameRate)
{
    return {.width = width,
            .height = height,
            .maxFrameRate = maxFrameRate,
            .maxZoomFactor = 6,
            .maxExposureDuration = Seconds(0.5),
            .minIso = 25,
            .maxIso = 800};
}

// Without a position the symbol is centred: 100 pixels wide on a format of 640, it starts at
// column 270.
SharedPicture onPaper(const Image& symbol, std::optional<PointI> position, const CameraFormat& format, int rowPadding)
{
    const int stride = format.width + rowPadding;
    const auto size = static_cast<std::size_t>(stride) * format.height;
    Yuv420Picture paper{format.width, format.height, stride, std::vector(size, kWhite),
                        std::vector(size / 2, kNoColor)};

    const PointI at =
        position.value_or(PointI{(format.width - symbol.width()) / 2, (format.height - symbol.height()) / 2});
    // This is the frame as seen from the symbol, so that a symbol may hang over an edge. With at.x
    // = -20 the symbol is taken from its column 20 on and written from column 0.
    const Image part = cropImage(symbol, -at.x, -at.y, format.width, format.height);
    for (int y = 0; y < part.height(); ++y)
        std::ranges::copy(part.row(y), paper.luma.begin() + (std::max(at.y, 0) + y) * stride + std::max(at.x, 0));
    return std::make_shared<Yuv420Picture>(std::move(paper));
}

} // namespace

Image toImage(const GrayView& picture)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < picture.height(); ++y)
        pixels.insert(pixels.end(), picture.row(y).begin(), picture.row(y).end());
    return {picture.width(), picture.height(), PixelFormat::Gray8, std::move(pixels)};
}

SharedPicture toPicture(const Image& image, int minStride)
{
    return std::make_shared<Yuv420Picture>(yuv420FromImage(image, minStride));
}

FakeCamera::FakeCamera(CameraPosition position)
    : availableFormats{phoneFormat(1280, 720, 30), phoneFormat(1280, 720, 60), phoneFormat(1280, 720, 240),
                       phoneFormat(1920, 1080, 30), phoneFormat(640, 480, 30)},
      position_(position)
{
    // sendFrame() calls scene_ without a check, so it has to hold a function from the start.
    showNothing();
}

void FakeCamera::show(const GrayView& symbol, std::optional<PointI> position)
{
    // The lambda owns a copy of the pixels, so the view may die after this call. It keeps the
    // drawn picture for later frames and draws anew when the format's width or rowPadding changes.
    setScene([this, image = toImage(symbol), position, picture = SharedPicture()]() mutable {
        if (!picture || picture->width != settings.format.width || picture->stride != picture->width + rowPadding)
            picture = onPaper(image, position, settings.format, rowPadding);
        return picture;
    });
}

void FakeCamera::showNothing()
{
    show(GrayImage(1, 1, kWhite));
}

void FakeCamera::sendFrame()
{
    if (!isRunning())
        return;
    const SharedPicture covering = cover ? cover() : nullptr;
    if (const auto picture = covering ? covering : scene_()) {
        VideoFrame frame = frameOfPicture(picture);
        frame.brightness = brightness;
        sendFrame(frame);
    }
}

void FakeCamera::sendFrame(const VideoFrame& frame)
{
    if (isRunning())
        sink_(frame);
}

void FakeCamera::start(const CaptureSettings& newSettings, FrameSink sink)
{
    EXPECT_FALSE(isRunning()) << "the camera was started twice";
    settings = newSettings;
    sink_ = std::move(sink);
    ++startCount;
    // The timer runs even while sendsFramesByItself is off, so a test can flip that in mid-run.
    timer_.startRepeating(settings.minFrameDuration.value_or(Seconds(1.0 / 30)), [this] {
        if (sendsFramesByItself)
            sendFrame();
    });
}

void FakeCamera::stop()
{
    EXPECT_TRUE(isRunning()) << "the camera was stopped twice";
    sink_ = nullptr;
    timer_.cancel();
}

bool FakeCamera::setTorchLevel(float level)
{
    if (!availableFeatures.torch)
        return false;
    // Recorded before onTorch runs, so that isTorchOn() already gives the new state there.
    torchSwitches.push_back({uptime(), level});
    if (onTorch)
        onTorch(level);
    return true;
}

void FakeCamera::setCustomExposure(Seconds duration, float newIso)
{
    exposure = ExposureMode::Custom;
    exposureDuration = duration;
    iso = newIso;
}

} // namespace skaldo::test
