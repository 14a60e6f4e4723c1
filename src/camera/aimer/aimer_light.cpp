/*
 * Measures how strongly green light shows in the middle of a video frame. The constructor reads a
 * sparse, centred grid from the luma and chroma planes and stores one greenness value for each
 * point. The mean and the picture are both made from these stored values, without going back to
 * the frame.
 */
#include "camera/aimer/aimer_light.h"

#include "platform/image/transform.h"

#include <algorithm>
#include <numeric>

namespace skaldo::kr7 {
namespace {

/** By the video-range formulas of ITU-R BT.601. */
std::uint8_t greenness(int luma, int cb, int cr)
{
    const int y = 298 * (luma - 16) + 128;
    const int u = cb - 128;
    const int v = cr - 128;
    const auto channel = [](int scaled) { return std::clamp(scaled >> 8, 0, 255); };
    // Green counts by its lead over red and blue, so gray and white give 0 however bright they
    // are. Red 60, green 100 and blue 90 give 3 * (200 - 60 - 90) = 150.
    const int excess = 2 * channel(y - 100 * u - 208 * v) - channel(y + 409 * v) - channel(y + 516 * u);
    return static_cast<std::uint8_t>(std::clamp(3 * excess, 0, 255));
}

int sampleCount(int side, float roi, int scaleDown)
{
    return static_cast<int>(static_cast<float>(side) / 100 * roi) / scaleDown;
}

} // namespace

AimerLight::AimerLight(const VideoFrame& frame, float roi, int scaleDown)
    : columns_(sampleCount(frame.width, roi, scaleDown)), rows_(sampleCount(frame.height, roi, scaleDown))
{
    const int left = (frame.width - columns_ * scaleDown) / 2;
    const int top = (frame.height - rows_ * scaleDown) / 2;
    samples_.reserve(static_cast<std::size_t>(columns_) * rows_);
    for (int row = 0; row < rows_; ++row) {
        const std::size_t y = top + row * scaleDown;
        const auto luma = frame.luma.subspan(y * frame.lumaStride);
        const auto chroma = frame.chroma.subspan(y / 2 * frame.chromaStride);
        for (int column = 0; column < columns_; ++column) {
            const std::size_t x = left + column * scaleDown;
            // Two neighbouring columns share one Cb and Cr pair: x = 6 and x = 7 both read bytes 6
            // and 7.
            samples_.push_back(greenness(luma[x], chroma[x / 2 * 2], chroma[x / 2 * 2 + 1]));
        }
    }
}

float AimerLight::getAimerIntensity() const
{
    // An empty grid would divide by zero below.
    if (samples_.empty())
        return 0;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0f) * 100 / 256 / static_cast<float>(samples_.size());
}

Image AimerLight::image() const
{
    return turnImage({columns_, rows_, PixelFormat::Gray8, samples_}, 1);
}

} // namespace skaldo::kr7
