/*
 * Holds the one application object, which has a root view controller from its construction on, and
 * passes on orientation changes and alerts.
 */
#include <skaldo/application.h>

#include "platform/log.h"

#include <skaldo/notification_center.h>

#include <algorithm>
#include <utility>

namespace skaldo {

Application& Application::shared()
{
    // Never destroyed: the destructors of the host's static objects may still reach it.
    static auto* const application = new Application;
    return *application;
}

Application::Application()
{
    setRootViewController(nullptr);
}

void Application::setRootViewController(std::shared_ptr<ViewController> root)
{
    // Null asks for an empty controller of the default window size, so this call never leaves
    // `root_` null.
    if (!root) {
        root = std::make_shared<ViewController>();
        root->view()->setFrame({0, 0, kDefaultWindowSize.width, kDefaultWindowSize.height});
    }
    root_ = std::move(root);
}

void Application::setInterfaceOrientation(InterfaceOrientation orientation)
{
    // The exchange returns the old value in the same step, so setting the current orientation
    // again posts nothing.
    if (orientation_.exchange(orientation) != orientation)
        NotificationCenter::shared().post(kOrientationDidChangeNotification);
}

void Application::endIgnoringInteractionEvents()
{
    // A surplus call leaves the depth at 0, not at -1.
    ignoringDepth_ = std::max(0, ignoringDepth_ - 1);
}

void Application::showAlert(const std::string& title, const std::string& message) const
{
    if (alertHandler_)
        alertHandler_(title, message);
    else
        logMessage("{}: {}", title, message);
}

} // namespace skaldo
