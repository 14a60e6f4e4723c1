/*
 * Finds the controller that a scanner belongs under and places the scanner's view in the host view
 * or over the full screen. present() remembers the navigation controller and whether it hid the
 * bar, and dismiss() uses both to put things back, so the two calls belong together on one
 * presenter.
 */
#include "camera/scanner_presenter.h"

#include "platform/task_queue.h"

#include <skaldo/application.h>

#include <utility>

namespace skaldo {
namespace {

// The tap that started the scanner must not land on one of its buttons.
constexpr Seconds kInteractionPause{0.1};

} // namespace

std::shared_ptr<ViewController> viewControllerForView(const View* view, bool fullScreen)
{
    auto controller = Application::shared().rootViewController();
    if (fullScreen)
        return controller;
    if (view)
        return view->controller() ? view->controller()->weak_from_this().lock() : nullptr;
    // Goes down through the front children until one has none.
    while (auto front = controller->frontChild())
        controller = std::move(front);
    return controller;
}

void ScannerPresenter::present(const std::shared_ptr<ViewController>& scanner, View* hostView)
{
    Application::shared().beginIgnoringInteractionEvents();
    TaskQueue::main().asyncAfter(kInteractionPause, [] { Application::shared().endIgnoringInteractionEvents(); });

    const bool fullScreen = hostView == nullptr;
    const auto host = viewControllerForView(hostView, fullScreen);
    // A host without a navigation controller leaves the one from an earlier call in place.
    if (const auto navigation = host ? host->navigationController() : nullptr)
        lastNavigation_ = navigation;
    if (const auto navigation = lastNavigation_.lock();
        fullScreen && navigation && !navigation->isNavigationBarHidden()) {
        navigation->setNavigationBarHidden(true);
        // Set only if the bar was visible, so that dismiss() does not show a bar that the host
        // itself had hidden.
        didHideNavigationBar_ = true;
    }

    View& container = fullScreen ? *host->view() : *hostView;
    if (!fullScreen)
        container.setUserInteractionEnabled(true);
    scanner->view()->setFrame(container.bounds());
    scanner->view()->setAutoresizing(kFlexibleSize);
    scanner->appearIn(container);
    if (host)
        host->addChild(scanner);
}

void ScannerPresenter::dismiss(ViewController& scanner)
{
    scanner.disappear();
    scanner.removeFromParent();
    const auto navigation = lastNavigation_.lock();
    // The exchange stands first so that the flag is cleared even when the navigation controller is
    // gone.
    if (std::exchange(didHideNavigationBar_, false) && navigation)
        navigation->setNavigationBarHidden(false);
}

} // namespace skaldo
