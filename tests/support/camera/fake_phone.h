#pragma once

#include "support/camera/fake_camera.h"

#include <skaldo/application.h>
#include <skaldo/host_services.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skaldo::test {

struct FakeCameraProvider : CameraProvider {
    std::vector<std::shared_ptr<CameraDevice>> cameras;
    CameraAuthorization status = CameraAuthorization::Authorized;
    /** What the user says when asked; the answer comes from another thread. */
    bool userGrantsAccess = true;
    int requestCount = 0;

    std::vector<std::shared_ptr<CameraDevice>> devices() override { return cameras; }
    CameraAuthorization authorization() override { return status; }
    void requestAccess(const std::function<void(bool granted)>& answer) override;
};

struct RecordingSoundPlayer : SoundPlayer {
    /** The id of registered[0]; the others count on from it. */
    static constexpr SoundId kFirstId = 5000;

    std::vector<std::filesystem::path> registered;
    std::vector<SoundId> played;
    /** The uptime() of each sound played. */
    std::vector<Seconds> times;

    SoundId registerSound(const std::filesystem::path& file) override;
    void play(SoundId sound) override;
};

struct FakeVolumeButtons : VolumeButtons {
    float level = 0.5F;
    std::function<void(float)> listener;

    /** Moves the volume by one step, as far as it goes. */
    void press(bool up = true);
    bool isActive() const { return listener != nullptr; }

    bool activate(const std::function<void(float)>& onChange) override;
    void deactivate() override { listener = nullptr; }
    float volume() const override { return level; }
    void setVolume(float volume) override;
};

struct FakeDeviceInfo : DeviceInfo {
    std::optional<float> battery;
    std::string id;

    std::optional<float> batteryLevel() override { return battery; }
    std::string deviceId() override { return id; }
};

struct FakeBundleResources : BundleResources {
    std::map<std::string, Image> images;
    std::map<std::string, std::function<std::shared_ptr<View>()>> interfaces;

    std::string applicationName() override { return "Test host"; }
    Image imageNamed(const std::string& name) override { return images[name]; }
    std::shared_ptr<View> loadInterface(const std::string& name) override;
};

/**
 * The host for as long as it lives: two cameras, the other services, and a screen of 640 x 360 points in landscape
 * right. Make it after the ManualClock. It leaves the camera layer's process-wide settings at their defaults.
 */
class FakePhone {
public:
    FakePhone();
    FakePhone(const FakePhone&) = delete;
    FakePhone& operator=(const FakePhone&) = delete;
    ~FakePhone();

    /** Resizes the window and announces the orientation. */
    static void turnTo(InterfaceOrientation orientation);
    static const std::shared_ptr<View>& window() { return Application::shared().window(); }
    /** A new view in the window. */
    static std::shared_ptr<View> addView(ViewRect frame);

    const std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>();
    const std::shared_ptr<FakeCamera> frontCamera = std::make_shared<FakeCamera>(CameraPosition::Front);
    const std::shared_ptr<FakeCameraProvider> provider = std::make_shared<FakeCameraProvider>();
    const std::shared_ptr<RecordingSoundPlayer> sounds = std::make_shared<RecordingSoundPlayer>();
    const std::shared_ptr<FakeVolumeButtons> volume = std::make_shared<FakeVolumeButtons>();
    const std::shared_ptr<FakeDeviceInfo> device = std::make_shared<FakeDeviceInfo>();
    const std::shared_ptr<FakeBundleResources> bundle = std::make_shared<FakeBundleResources>();
};

} // namespace skaldo::test
