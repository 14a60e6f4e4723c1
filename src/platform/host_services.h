#pragma once

#include <skaldo/camera.h>
#include <skaldo/host_services.h>

#include <memory>

// What the host has set, or the default: never null.
namespace skaldo {

std::shared_ptr<CameraProvider> cameraProvider();
std::shared_ptr<SoundPlayer> soundPlayer();
std::shared_ptr<VolumeButtons> volumeButtons();
std::shared_ptr<DeviceInfo> deviceInfo();
std::shared_ptr<BundleResources> bundleResources();

} // namespace skaldo
