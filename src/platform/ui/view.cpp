/*
 * Finds views by tag, brings taps to buttons, and paints buttons and progress bars. Searches and
 * taps go down the tree and pass over layers that are not views, along with all below them. Safe
 * areas, controllers and the check whether a button can be reached go up through the parents and
 * end at the first that is not a view.
 */
#include <skaldo/view.h>

#include "platform/ui/canvas.h"
#include "platform/ui/geometry.h"

#include <skaldo/application.h>

#include <algorithm>

namespace skaldo {
namespace {

constexpr double kTitleFontSize = 18;
constexpr double kProgressBarHeight = 2;

std::shared_ptr<View> asView(const std::shared_ptr<Layer>& layer)
{
    return std::dynamic_pointer_cast<View>(layer);
}

bool isWithinReach(const View& view)
{
    // One hidden or disabled ancestor is enough to put a view out of reach.
    if (view.isHidden() || !view.isUserInteractionEnabled())
        return false;
    const auto parent = asView(view.parent());
    return !parent || isWithinReach(*parent);
}

} // namespace

std::shared_ptr<View> View::viewWithTag(int tag)
{
    // The view itself comes before its descendants, and each child's branch is searched to the
    // bottom before the next.
    if (tag_ == tag)
        return asView(weak_from_this().lock());
    for (const auto& child : children()) {
        const auto view = asView(child);
        if (auto found = view ? view->viewWithTag(tag) : nullptr)
            return found;
    }
    return nullptr;
}

bool View::tapAt(ViewPoint point)
{
    // Children are not asked about a point outside these bounds, so a part that sticks out of its
    // parent takes no taps.
    if (!bounds().contains(point))
        return false;
    // A copy, because an action may change the tree.
    const std::vector frontToBack(children().rbegin(), children().rend());
    for (const auto& child : frontToBack) {
        const auto view = asView(child);
        if (view && view->tapAt({point.x - view->frame().x, point.y - view->frame().y}))
            return true;
    }
    auto* button = dynamic_cast<Button*>(this);
    // A button that refuses the tap returns false, so the search goes on with the views behind it.
    return button && button->tap();
}

SafeAreaInsets View::safeAreaInsets() const
{
    const auto container = asView(parent());
    if (!container)
        return insets_;
    const SafeAreaInsets outer = container->safeAreaInsets();
    // The distance to the container's edge already covers part of its inset: with 44 at the top
    // and a view starting at y 20, 24 remain. The view's own inset is the least it gets.
    const double gapAbove = std::max(0.0, frame().y);
    const double gapBelow = std::max(0.0, container->frame().height - frame().bottom());
    return {std::max(insets_.top, outer.top - gapAbove), std::max(insets_.bottom, outer.bottom - gapBelow)};
}

ViewController* View::controller() const
{
    if (controller_)
        return controller_;
    const auto container = asView(parent());
    return container ? container->controller() : nullptr;
}

const Button::Face& Button::face() const
{
    const bool hasSelectedFace = !selectedFace_.title.empty() || !selectedFace_.image.empty();
    // A selected button without a title or image for that state keeps its normal face.
    return selected_ && hasSelectedFace ? selectedFace_ : normalFace_;
}

bool Button::tap()
{
    if (!enabled_ || !isWithinReach(*this) || Application::shared().isIgnoringInteractionEvents())
        return false;
    // The action may replace itself.
    if (const auto action = action_)
        action();
    return true;
}

void Button::paint(Canvas& canvas) const
{
    if (!enabled_ && blankWhenDisabled_)
        return;
    const auto& [title, image] = face();
    if (image.empty()) {
        canvas.drawText(title, bounds(), kTitleFontSize, tint_);
        return;
    }
    const ViewSize size{static_cast<double>(image.width()), static_cast<double>(image.height())};
    canvas.drawImage(image, aspectFit(size, bounds()));
}

void ProgressView::setProgress(double progress)
{
    progress_ = std::clamp(progress, 0.0, 1.0);
}

void ProgressView::setTintColors(Color track, Color progress)
{
    trackColor_ = track;
    progressColor_ = progress;
}

void ProgressView::paint(Canvas& canvas) const
{
    canvas.fillRect({0, 0, bounds().width, kProgressBarHeight}, trackColor_);
    canvas.fillRect({0, 0, bounds().width * progress_, kProgressBarHeight}, progressColor_);
}

} // namespace skaldo
