/*
 * Holds one replaceable object per host service for the whole process. A getter makes the default
 * on first demand, and a setter puts the host's object in its place; setting null makes the next
 * getter create a fresh default. Ownership is shared, so a replaced service lives on while a
 * caller still holds it.
 */
#include "platform/host_services.h"

#include "platform/immortal.h"

#include <mutex>
#include <utility>

namespace skaldo {
namespace {

class SingleCameraProvider : public CameraProvider {
public:
    // The default argument lets ServiceSlot make a provider without a camera when the host has set
    // none.
    explicit SingleCameraProvider(std::shared_ptr<CameraDevice> camera = nullptr) : camera_(std::move(camera)) {}

    std::vector<std::shared_ptr<CameraDevice>> devices() override
    {
        // Without this test the list would hold a null camera instead of being empty.
        if (!camera_)
            return {};
        return {camera_};
    }

private:
    std::shared_ptr<CameraDevice> camera_;
};

// `Default` must be constructible without arguments and convertible to `Service`, which may itself
// be abstract.
template <typename Service, typename Default = Service>
class ServiceSlot {
public:
    std::shared_ptr<Service> get()
    {
        const std::lock_guard lock(mutex_);
        // Tested and made under one lock, so that threads asking at the same time get the same
        // object.
        if (!service_)
            service_ = std::make_shared<Default>();
        return service_;
    }

    void set(std::shared_ptr<Service> service)
    {
        // The old service dies with the argument, outside the lock.
        const std::lock_guard lock(mutex_);
        // Locals are destroyed before parameters, so the mutex is free again by then. With a plain
        // assignment, a destructor that asks for the same service would block on the mutex that
        // its own thread holds.
        service_.swap(service);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<Service> service_;
};

using CameraSlot = ServiceSlot<CameraProvider, SingleCameraProvider>;

} // namespace

std::shared_ptr<CameraProvider> cameraProvider()
{
    return immortal<CameraSlot>().get();
}

void setCameraProvider(std::shared_ptr<CameraProvider> provider)
{
    immortal<CameraSlot>().set(std::move(provider));
}

void setCamera(std::shared_ptr<CameraDevice> camera)
{
    // Replaces the whole provider, including one passed to setCameraProvider. A null camera gives
    // an empty device list.
    setCameraProvider(std::make_shared<SingleCameraProvider>(std::move(camera)));
}

std::shared_ptr<SoundPlayer> soundPlayer()
{
    return immortal<ServiceSlot<SoundPlayer>>().get();
}

void setSoundPlayer(std::shared_ptr<SoundPlayer> player)
{
    immortal<ServiceSlot<SoundPlayer>>().set(std::move(player));
}

std::shared_ptr<VolumeButtons> volumeButtons()
{
    return immortal<ServiceSlot<VolumeButtons>>().get();
}

void setVolumeButtons(std::shared_ptr<VolumeButtons> buttons)
{
    immortal<ServiceSlot<VolumeButtons>>().set(std::move(buttons));
}

std::shared_ptr<DeviceInfo> deviceInfo()
{
    return immortal<ServiceSlot<DeviceInfo>>().get();
}

void setDeviceInfo(std::shared_ptr<DeviceInfo> info)
{
    immortal<ServiceSlot<DeviceInfo>>().set(std::move(info));
}

std::shared_ptr<BundleResources> bundleResources()
{
    return immortal<ServiceSlot<BundleResources>>().get();
}

void setBundleResources(std::shared_ptr<BundleResources> resources)
{
    immortal<ServiceSlot<BundleResources>>().set(std::move(resources));
}

} // namespace skaldo
