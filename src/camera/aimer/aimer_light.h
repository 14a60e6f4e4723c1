#pragma once

#include <skaldo/camera.h>
#include <skaldo/image.h>

namespace skaldo::kr7 {

/** How green a grid of pixels in the middle of a frame is, each from 0 to 255. */
class AimerLight {
public:
    /** Takes every `scaleDown`th pixel of the central `roi` percent of the frame's width and height. */
    AimerLight(const VideoFrame& frame, float roi, int scaleDown);

    /** The mean, in percent; 0 for a frame too small to hold a grid. */
    float getAimerIntensity() const;
    /** The grid as a gray picture, a quarter turn clockwise. */
    Image image() const;

private:
    int columns_;
    int rows_;
    std::vector<std::uint8_t> samples_;
};

} // namespace skaldo::kr7
