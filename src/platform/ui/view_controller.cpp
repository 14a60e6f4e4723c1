/*
 * Links controllers with their views and with each other. A controller holds its view, which
 * points back with a raw pointer, and a parent holds its children, which refer back weakly.
 */
#include <skaldo/view_controller.h>

#include <utility>

namespace skaldo {

ViewController::ViewController(std::shared_ptr<View> view) : view_(view ? std::move(view) : std::make_shared<View>())
{
    view_->controller_ = this;
}

ViewController::~ViewController()
{
    // The view may live on in a tree and must not keep a dangling pointer. If another controller
    // has taken it over, that link stays.
    if (view_->controller_ == this)
        view_->controller_ = nullptr;
}

void ViewController::appearIn(View& container)
{
    viewWillAppear();
    container.addChild(view_);
    viewDidAppear();
}

void ViewController::disappear()
{
    if (!view_->parent())
        return;
    viewWillDisappear();
    view_->removeFromParent();
}

void ViewController::addChild(std::shared_ptr<ViewController> child)
{
    if (!child)
        return;
    child->removeFromParent();
    child->parent_ = weak_from_this();
    children_.push_back(std::move(child));
}

void ViewController::removeFromParent()
{
    const auto oldParent = std::exchange(parent_, {}).lock();
    if (!oldParent)
        return;
    // Keeps this controller alive while the parent lets go of it.
    const auto self = shared_from_this();
    if (oldParent->frontChild() == self)
        oldParent->frontChild_.reset();
    std::erase(oldParent->children_, self);
}

void ViewController::present(const std::shared_ptr<ViewController>& child)
{
    addChild(child);
    // Set last, because `addChild` may first remove the child from this same parent, which resets
    // it.
    frontChild_ = child;
}

std::shared_ptr<NavigationController> ViewController::navigationController()
{
    for (auto controller = weak_from_this().lock(); controller; controller = controller->parent()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller))
            return navigation;
    }
    return nullptr;
}

} // namespace skaldo
