/**
 * A camera that plays pictures, for hosts without a real one.
 *
 * Use it on the main thread; make it with std::make_shared and hand it to setCamera(). Failures are described where
 * they can happen.
 */
#pragma once

#include <skaldo/camera.h>
#include <skaldo/export.h>
#include <skaldo/image.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace skaldo {

/** Reads a file for decodeImage(). The image is empty if the file cannot be read or holds no picture. */
SKALDO_EXPORT Image loadImageFile(const std::filesystem::path& path);

/**
 * Each picture lies in the middle of a 16:9 frame, with a margin in the colour of its own edge. The frame is 1280 x
 * 720, or as much larger as the largest picture needs; only a picture too large for 3840 x 2160 is shrunk.
 */
class SKALDO_EXPORT ImageCamera : public CameraDevice {
public:
    static constexpr double kFrameRate = 30;

    explicit ImageCamera(std::vector<Image> images = {}, CameraPosition position = CameraPosition::Back);
    ~ImageCamera() override;

    /**
     * Shows these pictures in turn, over and over, each for `framesEach` frames. Empty images are left out; without a
     * picture, the camera cannot be opened.
     */
    void play(std::vector<Image> images, int framesEach = 1);

    CameraPosition position() const override;
    std::vector<CameraFormat> formats() const override;
    bool open() override;
    void start(const CaptureSettings& settings, FrameSink sink) override;
    void stop() override;

private:
    struct Player;

    CameraPosition position_;
    std::shared_ptr<Player> player_;
};

} // namespace skaldo
