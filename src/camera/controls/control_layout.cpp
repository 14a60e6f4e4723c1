/*
 * Arranges the scanner's controls in one of three ways: right on the view, in a new container, or
 * as found by tag in an interface the host supplies. The first two compute frames from the
 * parent's present size and add the controls through place(). Frames are computed once, so later
 * changes of size are left to the resizing flags. The container and interface forms return the set
 * through which the caller reaches the controls.
 */
#include "camera/controls/control_layout.h"

#include <skaldo/host_services.h>

#include <utility>

namespace skaldo {
namespace {

constexpr Color kContainerTint{1, 0.95, 0, 1};
constexpr Color kTrackTint = kColorWhite.withAlpha(0.1);

constexpr unsigned kStaysTopLeft = kFlexibleRightMargin | kFlexibleBottomMargin;
constexpr unsigned kStaysTopRight = kFlexibleLeftMargin | kFlexibleBottomMargin;
constexpr unsigned kStaysBottomLeft = kFlexibleRightMargin | kFlexibleTopMargin;
constexpr unsigned kStaysBottomRight = kFlexibleLeftMargin | kFlexibleTopMargin;
constexpr unsigned kSpansBottom = kFlexibleWidth | kFlexibleTopMargin;

// All lengths are in points.
constexpr double kButtonSide = 40;
constexpr double kBarHeight = 22;
constexpr double kBarRise = 6;

// A missing control is skipped here, so the layouts can pass on every member of a set unchecked.
void place(const std::shared_ptr<View>& control, View& parent, const ViewRect& frame, unsigned autoresizing)
{
    if (!control)
        return;
    control->setFrame(frame);
    control->setAutoresizing(autoresizing);
    parent.addChild(control);
}

void placeOnFullScreen(const ControlSet& controls, const std::shared_ptr<View>& viewFinder)
{
    constexpr double kMargin = 22;
    constexpr double kCloseSide = 30;
    constexpr double kCloseDrop = 6;
    constexpr double kButtonRise = 16;
    constexpr double kViewFinderDrop = 42;
    constexpr double kViewFinderGap = 10;

    View& container = *controls.container;
    const auto [width, height] = container.frame().size();
    const auto [top, bottom] = container.safeAreaInsets();
    const double innerWidth = width - 2 * kMargin;
    // In a container of 400 by 800 with insets of 47 and 34, the buttons start at 800 - 34 - 40 -
    // 16 = 710 and the viewfinder at 89. It is 611 high and ends at 700, which leaves the gap of
    // 10 above the buttons.
    const double buttonY = height - bottom - kButtonSide - kButtonRise;
    const double viewFinderY = top + kViewFinderDrop;

    place(viewFinder, container, {kMargin, viewFinderY, innerWidth, buttonY - kViewFinderGap - viewFinderY},
          kFlexibleSize);
    // The bar starts 6 above the bottom inset and is 22 high, so its lower 16 points reach past
    // the inset's edge.
    place(controls.timeoutBar, container, {kMargin, height - bottom - kBarRise, innerWidth, kBarHeight}, kSpansBottom);
    place(controls.zoom, container, {kMargin, buttonY, kButtonSide, kButtonSide}, kStaysBottomLeft);
    place(controls.torch, container, {width - kButtonSide - kMargin, buttonY, kButtonSide, kButtonSide},
          kStaysBottomRight);
    place(controls.close, container, {width - kCloseSide - kMargin, top + kCloseDrop, kCloseSide, kCloseSide},
          kStaysTopRight);
}

void placeInHostView(const ControlSet& controls, const std::shared_ptr<View>& viewFinder)
{
    constexpr double kMargin = 12;
    constexpr double kViewFinderInset = 6;

    View& container = *controls.container;
    const auto [width, height] = container.frame().size();
    const auto [top, bottom] = container.safeAreaInsets();
    const double rightX = width - kButtonSide - kMargin;
    const double viewFinderY = top + kViewFinderInset;

    // The buttons lie within the viewfinder's area, and it is added before them. At 300 by 200
    // without insets it covers 6 to 294 across and 6 to 188 down, with the torch at 248, 12 and
    // the close button at 248, 148.
    place(viewFinder, container,
          {kViewFinderInset, viewFinderY, width - 2 * kViewFinderInset, height - viewFinderY - bottom - kMargin},
          kFlexibleSize);
    place(controls.timeoutBar, container, {kMargin, height - bottom - kBarRise, width - 2 * kMargin, kBarHeight},
          kSpansBottom);
    place(controls.zoom, container, {kMargin, top + kMargin, kButtonSide, kButtonSide}, kStaysTopLeft);
    place(controls.torch, container, {rightX, top + kMargin, kButtonSide, kButtonSide}, kStaysTopRight);
    place(controls.close, container, {rightX, height - kButtonSide - kMargin, kButtonSide, kButtonSide},
          kStaysBottomRight);
}

// Gives null both when no view has the tag and when the one found is of another type, so a
// mistagged view counts as missing.
template <typename Control>
std::shared_ptr<Control> tagged(View& root, ScannerViewTag tag)
{
    return std::dynamic_pointer_cast<Control>(root.viewWithTag(tag));
}

} // namespace

void layOutOnPreview(const ControlSet& buttons, View& view, bool fullScreen)
{
    constexpr double kMargin = 16;
    constexpr double kTop = 10;
    constexpr double kSide = 50;
    constexpr double kTitleWidth = 100;

    const auto [width, height] = view.frame().size();
    const auto widthOf = [&](const std::shared_ptr<Button>& button) {
        return button && button->face().image.empty() ? kTitleWidth : kSide;
    };
    const double torchWidth = widthOf(buttons.torch);
    // A torch button with a title, 100 wide, starts at 150 on a full screen 400 wide, and
    // otherwise at 400 - 16 - 100 = 284. There it takes the top right corner, so the close button
    // goes to the bottom.
    const double torchX = fullScreen ? (width - torchWidth) / 2 : width - kMargin - torchWidth;
    const double closeWidth = widthOf(buttons.close);
    const double closeY = fullScreen ? kTop : height - kSide - kMargin;

    place(buttons.zoom, view, {kMargin, kTop, widthOf(buttons.zoom), kSide}, kFlexibleMargins);
    place(buttons.torch, view, {torchX, kTop, torchWidth, kSide}, kFlexibleMargins);
    place(buttons.close, view, {width - kMargin - closeWidth, closeY, closeWidth, kSide},
          fullScreen ? kFlexibleMargins : kStaysBottomRight);
}

ControlSet layOutInContainer(ControlSet buttons, View& view, bool fullScreen)
{
    ControlSet controls = std::move(buttons);
    for (const auto& button : {controls.zoom, controls.torch, controls.close}) {
        if (button)
            button->setTintColor(kContainerTint);
    }

    controls.timeoutBar = std::make_shared<ProgressView>();
    controls.timeoutBar->setTag(kTagTimeoutBar);
    controls.timeoutBar->setTintColors(kTrackTint, kColorWhite);
    controls.timeoutBar->setHidden(true);

    const auto viewFinder = std::make_shared<View>();
    viewFinder->setTag(kTagViewFinder);

    controls.container = std::make_shared<View>();
    // The container needs its frame before the controls are laid out, since both layouts compute
    // from its size.
    place(controls.container, view, view.bounds(), kFlexibleSize);
    if (fullScreen)
        placeOnFullScreen(controls, viewFinder);
    else
        placeInHostView(controls, viewFinder);
    return controls;
}

ControlSet layOutInterface(std::shared_ptr<View> interface, View& view)
{
    // The reference stays valid after the move below: the set's first member then owns the view,
    // and the braces are evaluated in order, so the lookups see a live object.
    View& root = *interface;
    place(interface, view, view.bounds(), kFlexibleSize);
    return {std::move(interface), tagged<Button>(root, kTagZoomButton), tagged<Button>(root, kTagTorchButton),
            tagged<Button>(root, kTagCloseButton), tagged<ProgressView>(root, kTagTimeoutBar)};
}

} // namespace skaldo
