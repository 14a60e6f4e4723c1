/**
 * What a camera reader uses of a phone besides its camera. Each class here is also the harmless default: a host
 * overrides what it has, and sets it before it connects the reader.
 *
 * Any thread may call the setters, and null brings the default back. The library shares ownership of what it is given,
 * and calls it on the main thread. A service that fails answers as its default does.
 */
#pragma once

#include <skaldo/export.h>
#include <skaldo/image.h>
#include <skaldo/view.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skaldo {

using SoundId = std::uint32_t;

inline constexpr SoundId kNoSound = 0;
inline constexpr SoundId kSoundScanStarted = 1113;
inline constexpr SoundId kSoundScanStopped = 1114;
inline constexpr SoundId kSoundVibration = 4095;

class SKALDO_EXPORT SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    /** Gives a WAV file, as it is now, an id other than the constants above; kNoSound if it cannot be played. */
    virtual SoundId registerSound(const std::filesystem::path& /*file*/) { return kNoSound; }
    /** Starts a registered sound or one of the constants above, and returns at once. */
    virtual void play(SoundId /*sound*/) {}
};

/** The volume buttons serve as a trigger: the reader hears of a press as a change of the volume, and undoes it. */
class SKALDO_EXPORT VolumeButtons {
public:
    virtual ~VolumeButtons() = default;

    /** Until deactivate(), tells `onChange` of every new volume, on the main thread. False if there are no buttons. */
    virtual bool activate(const std::function<void(float volume)>& /*onChange*/) { return false; }
    virtual void deactivate() {}
    /** From 0 to 1. */
    virtual float volume() const { return 0; }
    virtual void setVolume(float /*volume*/) {}
};

class SKALDO_EXPORT DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    /** From 0 to 1, if it is known. */
    virtual std::optional<float> batteryLevel() { return std::nullopt; }
    /** A text that stays the same for this installation on this device; empty if there is none. */
    virtual std::string deviceId() { return {}; }
};

/** The tags by which the scanner finds its controls in a host's interface. */
enum ScannerViewTag {
    kTagZoomButton = 1110,
    kTagTorchButton = 1111,
    kTagCloseButton = 1112,
    /** Any View; it gets corner marks. */
    kTagViewFinder = 1115,
    /** A ProgressView. */
    kTagTimeoutBar = 1116,
};

class SKALDO_EXPORT BundleResources {
public:
    virtual ~BundleResources() = default;

    /** The application's name, for messages to the user. */
    virtual std::string applicationName() { return "The application"; }
    /** The application's version, such as "4.2". The file logger asks for it on whichever thread uses the logger. */
    virtual std::string shortVersionString() { return "unknown"; }
    /**
     * The icons "ic_zoom", "ic_zoom_x1", "ic_zoom_x2", "ic_flash_outline", "ic_flash" and "ic_close". A button whose
     * icon is empty gets a title.
     */
    virtual Image imageNamed(const std::string& /*name*/) { return {}; }
    /**
     * A new tree of views to lay over the preview: "QMRScannerView" over the full screen, "QMRScannerPartialView"
     * inside a view of the host. Null leaves the layout to the library.
     */
    virtual std::shared_ptr<View> loadInterface(const std::string& /*name*/) { return nullptr; }
};

SKALDO_EXPORT void setSoundPlayer(std::shared_ptr<SoundPlayer> player);
SKALDO_EXPORT void setVolumeButtons(std::shared_ptr<VolumeButtons> buttons);
SKALDO_EXPORT void setDeviceInfo(std::shared_ptr<DeviceInfo> info);
SKALDO_EXPORT void setBundleResources(std::shared_ptr<BundleResources> resources);

} // namespace skaldo
