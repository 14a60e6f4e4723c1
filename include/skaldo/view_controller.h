/**
 * The screens of a host, as far as the scanner needs to know them: whose view it covers, and whether a navigation bar
 * is in the way. A host without such screens needs nothing of this.
 *
 * Use controllers on the main thread only, and make them with std::make_shared. A controller owns its view and its
 * children. Nothing here fails.
 */
#pragma once

#include <skaldo/export.h>
#include <skaldo/view.h>

#include <memory>
#include <vector>

namespace skaldo {

class NavigationController;

class SKALDO_EXPORT ViewController : public std::enable_shared_from_this<ViewController> {
public:
    /** Without a view, it makes an empty one. */
    explicit ViewController(std::shared_ptr<View> view = nullptr);
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;
    virtual ~ViewController();

    const std::shared_ptr<View>& view() const { return view_; }
    /** Adds the view to `container`, between viewWillAppear() and viewDidAppear(). */
    void appearIn(View& container);
    /** Removes the view from its container, after viewWillDisappear(). Nothing happens if it is in none. */
    void disappear();

    std::shared_ptr<ViewController> parent() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    void addChild(std::shared_ptr<ViewController> child);
    void removeFromParent();

    /** The child that the user sees in this controller's place: a selected tab, a visible page, a presented screen. */
    std::shared_ptr<ViewController> frontChild() const { return frontChild_.lock(); }
    /** Adds the child and makes it the front child. */
    void present(const std::shared_ptr<ViewController>& child);

    /** This controller or its nearest ancestor that has a navigation bar; null if none has. */
    std::shared_ptr<NavigationController> navigationController();

protected:
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}

private:
    std::shared_ptr<View> view_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::weak_ptr<ViewController> frontChild_;
};

/** A controller with a navigation bar, which the host draws. */
class SKALDO_EXPORT NavigationController : public ViewController {
public:
    using ViewController::ViewController;

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden) { barHidden_ = hidden; }

private:
    bool barHidden_ = false;
};

} // namespace skaldo
