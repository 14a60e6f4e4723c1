#pragma once

#include <skaldo/view_controller.h>

#include <memory>

namespace skaldo {

/**
 * The controller that a scanner becomes a child of: the root for a full screen, else that of the view (null if it has
 * none), and without a view the one that is on top.
 */
std::shared_ptr<ViewController> viewControllerForView(const View* view, bool fullScreen);

/** Puts a scanner among the host's views, and takes it out again. Main thread only. */
class ScannerPresenter {
public:
    /** Fills the host view, or without one the screen, where it also hides the navigation bar. */
    void present(const std::shared_ptr<ViewController>& scanner, View* hostView);
    void dismiss(ViewController& scanner);

private:
    std::weak_ptr<NavigationController> lastNavigation_;
    bool didHideNavigationBar_ = false;
};

} // namespace skaldo
