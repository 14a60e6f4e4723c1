/**
 * What the library knows of the host application: its screen, its orientation and its life cycle.
 *
 * Use it on the main thread only; interfaceOrientation() may be read on any. It owns the root view controller. Nothing
 * here fails.
 */
#pragma once

#include <skaldo/export.h>
#include <skaldo/view_controller.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace skaldo {

// The host posts these to the NotificationCenter, on the main thread and without an object.
inline constexpr const char* kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";

/** Posted by Application::setInterfaceOrientation(), without an object. */
inline constexpr const char* kOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

enum class InterfaceOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    /** The back camera's frames stand upright as they come. */
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

constexpr bool isPortrait(InterfaceOrientation orientation)
{
    return orientation == InterfaceOrientation::Portrait || orientation == InterfaceOrientation::PortraitUpsideDown;
}

class SKALDO_EXPORT Application {
public:
    using AlertHandler = std::function<void(const std::string& title, const std::string& message)>;

    /** With the default orientation, this shows the whole of a 16:9 frame, unturned. */
    static constexpr ViewSize kDefaultWindowSize{640, 360};
    static constexpr InterfaceOrientation kDefaultOrientation = InterfaceOrientation::LandscapeRight;

    static Application& shared();

    /** The whole screen: the root view controller's view. A full-screen scanner appears in it. */
    const std::shared_ptr<View>& window() const { return root_->view(); }
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    /** Null brings an empty controller of the default size. */
    void setRootViewController(std::shared_ptr<ViewController> root);

    InterfaceOrientation interfaceOrientation() const { return orientation_; }
    /** Give the window and the views their new frames first. */
    void setInterfaceOrientation(InterfaceOrientation orientation);

    /** Buttons take no taps until every begin has had its end. */
    void beginIgnoringInteractionEvents() { ++ignoringDepth_; }
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const { return ignoringDepth_ > 0; }

    /** The handler shows a message with one "OK" button. Without one, alerts go to the log. */
    void setAlertHandler(AlertHandler handler) { alertHandler_ = std::move(handler); }
    void showAlert(const std::string& title, const std::string& message) const;

private:
    Application();
    ~Application() = default;

    std::shared_ptr<ViewController> root_;
    std::atomic<InterfaceOrientation> orientation_ = kDefaultOrientation;
    int ignoringDepth_ = 0;
    AlertHandler alertHandler_;
};

} // namespace skaldo
