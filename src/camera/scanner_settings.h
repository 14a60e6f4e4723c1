#pragma once

#include <skaldo/application.h>

namespace skaldo {

constexpr unsigned orientationBit(InterfaceOrientation orientation)
{
    return 1U << static_cast<unsigned>(orientation);
}

inline constexpr unsigned kAllOrientations =
    orientationBit(InterfaceOrientation::Portrait) | orientationBit(InterfaceOrientation::PortraitUpsideDown) |
    orientationBit(InterfaceOrientation::LandscapeRight) | orientationBit(InterfaceOrientation::LandscapeLeft);

/** The two zoom steps, in percent. With a 0 among them, the camera's format chooses both. */
struct ZoomLevels {
    int first = 200;
    int second = 400;

    bool operator==(const ZoomLevels&) const = default;
};

/** The share of each side that is left of an image at size 1, 2 or 3; any other size leaves it whole. */
float imageScaleFor(int size);

/** What every new scanner of a camera handler starts from. The static part is process-wide and open to any thread. */
class ScannerSettings {
public:
    /** Bits of the overlay mode. */
    static constexpr int kDrawnOverlay = 1;
    static constexpr int kImageOverlay = 2;

    static constexpr int kDefaultMaxThreads = 14;

    /** The number of processors. */
    static int getAvailableThreads();
    /** How many frames may be decoded at once; never more than there are processors. */
    static int getMaxThreads();
    static void setMaxThreads(int count);

    static ZoomLevels getZoomLevels();
    static void setZoomLevels(ZoomLevels levels);
    /** 0 is no zoom, 1 and 2 are the steps. */
    static int getCurrentZoomLevel();
    static void setCurrentZoomLevel(int level);

    bool usesFrontCamera() const { return frontCamera_; }
    void setUseFrontCamera(bool front) { frontCamera_ = front; }
    bool isHiResEnabled() const { return hiRes_; }
    void enableHiRes(bool enabled) { hiRes_ = enabled; }
    bool uses60fps() const { return highFrameRate_; }
    void use60fps(bool enabled) { highFrameRate_ = enabled; }
    /** Seconds between two refocusings; below 1 there are none. */
    int focusTimePeriod() const { return focusTimePeriod_; }
    void setFocusTimePeriod(int seconds) { focusTimePeriod_ = seconds; }

    bool isFlashEnabled() const { return flashEnabled_; }
    void enableFlash(bool enabled) { flashEnabled_ = enabled; }
    /** Whether a scanner appears with its torch on. */
    bool startsWithFlashOn() const { return startsWithFlashOn_; }
    void turnFlashOn(bool on) { startsWithFlashOn_ = on; }
    bool isZoomEnabled() const { return zoomEnabled_; }
    void enableZoom(bool enabled) { zoomEnabled_ = enabled; }

    /** Made of orientationBit()s. */
    unsigned interfaceOrientations() const { return orientations_; }
    void setInterfaceOrientation(unsigned mask) { orientations_ = mask; }
    int getOverlayMode() const { return overlayMode_; }
    void setOverlayMode(int mode) { overlayMode_ = mode; }

    /** The camera's last frame stays at full size: whoever encodes it applies this. */
    float imageScale() const { return imageScale_; }
    void setImageScale(int size) { imageScale_ = imageScaleFor(size); }

    bool getCloseScannerOnDecode() const { return closeOnDecode_; }
    void closeScannerOnDecode(bool close) { closeOnDecode_ = close; }
    int activeParser() const { return activeParser_; }
    void setActiveParser(int parser) { activeParser_ = parser; }

private:
    bool frontCamera_ = false;
    bool hiRes_ = false;
    bool highFrameRate_ = false;
    int focusTimePeriod_ = 3;
    bool flashEnabled_ = true;
    bool startsWithFlashOn_ = false;
    bool zoomEnabled_ = true;
    unsigned orientations_ = orientationBit(InterfaceOrientation::Portrait);
    int overlayMode_ = kDrawnOverlay;
    float imageScale_ = imageScaleFor(1);
    bool closeOnDecode_ = true;
    int activeParser_ = 0;
};

} // namespace skaldo
