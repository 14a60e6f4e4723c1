/*
 * Puts fakes in place of the host's services for the length of a test. FakePhone hands them to
 * process-wide setters when it is made and withdraws them when it is destroyed; in between, tests
 * steer the same objects and read what they recorded. The fakes act at once on the caller's
 * thread, except that the answer to an access request goes through the background queue.
 */
#include "support/camera/fake_phone.h"

#include "camera/overlay/overlay_style.h"
#include "camera/scanner_settings.h"
#include "platform/ui/geometry.h"
#include "support/platform/run_queues.h"

#include <algorithm>

// Drawing a button's title loads Fontconfig, whose cache holds offsets for pointers and so looks leaked.
extern "C" SKALDO_EXPORT const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libfontconfig";
}

namespace skaldo::test {

void FakeCameraProvider::requestAccess(const std::function<void(bool)>& answer)
{
    ++requestCount;
    // The status changes before the answer arrives. The answer carries its own copy of
    // userGrantsAccess, so a later change by the test does not reach it.
    status = userGrantsAccess ? CameraAuthorization::Authorized : CameraAuthorization::Denied;
    TaskQueue::background().async([answer, granted = userGrantsAccess] { answer(granted); });
}

SoundId RecordingSoundPlayer::registerSound(const std::filesystem::path& file)
{
    if (!std::filesystem::is_regular_file(file))
        return kNoSound;
    registered.push_back(file);
    // Counted after the push: the first file gets 5000, the third 5002.
    return kFirstId + static_cast<SoundId>(registered.size() - 1);
}

void RecordingSoundPlayer::play(SoundId sound)
{
    played.push_back(sound);
    times.push_back(uptime());
}

void FakeVolumeButtons::press(bool up)
{
    constexpr float kStep = 1.0F / 16;
    setVolume(std::clamp(level + (up ? kStep : -kStep), 0.0F, 1.0F));
}

bool FakeVolumeButtons::activate(const std::function<void(float)>& onChange)
{
    listener = onChange;
    return true;
}

void FakeVolumeButtons::setVolume(float volume)
{
    // The level is stored first, so a listener that asks volume() gets the new one. A press up at
    // 1 changes nothing and calls nobody.
    const bool changed = std::exchange(level, volume) != volume;
    // The copy keeps the function alive while it runs, even if it calls deactivate().
    if (const auto onChange = listener; onChange && changed)
        onChange(volume);
}

std::shared_ptr<View> FakeBundleResources::loadInterface(const std::string& name)
{
    const auto found = interfaces.find(name);
    return found == interfaces.end() ? nullptr : found->second();
}

FakePhone::FakePhone()
{
    provider->cameras = {camera, frontCamera};
    setCameraProvider(provider);
    setSoundPlayer(sounds);
    setVolumeButtons(volume);
    setDeviceInfo(device);
    setBundleResources(bundle);
}

FakePhone::~FakePhone()
{
    // Queued work may still use the services, so it runs before they go.
    runUntilIdle();
    setCameraProvider(nullptr);
    setSoundPlayer(nullptr);
    setVolumeButtons(nullptr);
    setDeviceInfo(nullptr);
    setBundleResources(nullptr);

    auto& application = Application::shared();
    application.setRootViewController(nullptr);
    application.setInterfaceOrientation(Application::kDefaultOrientation);
    application.setAlertHandler(nullptr);

    ScannerSettings::setMaxThreads(ScannerSettings::kDefaultMaxThreads);
    ScannerSettings::setZoomLevels({});
    ScannerSettings::setCurrentZoomLevel(0);
    changeOverlayStyle([](OverlayStyle& style) { style = {}; }, Redraw::Later);
}

void FakePhone::turnTo(InterfaceOrientation orientation)
{
    // Each turn starts from the default size, so turns do not add up: portrait gives 360 x 640.
    const ViewSize size = turnSize(Application::kDefaultWindowSize, isPortrait(orientation) ? 1 : 0);
    window()->setFrame({0, 0, size.width, size.height});
    Application::shared().setInterfaceOrientation(orientation);
}

std::shared_ptr<View> FakePhone::addView(ViewRect frame)
{
    auto view = std::make_shared<View>(frame);
    window()->addChild(view);
    return view;
}

} // namespace skaldo::test
