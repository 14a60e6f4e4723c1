#pragma once

#include <skaldo/view.h>

#include <memory>

namespace skaldo {

/** The controls over a preview. Each may be missing. */
struct ControlSet {
    /** What holds the viewfinder and the controls, if they do not lie right on the scanner's view. */
    std::shared_ptr<View> container;
    std::shared_ptr<Button> zoom;
    std::shared_ptr<Button> torch;
    std::shared_ptr<Button> close;
    std::shared_ptr<ProgressView> timeoutBar;
};

/** Puts the buttons, which must have their faces, right on the view. */
void layOutOnPreview(const ControlSet& buttons, View& view, bool fullScreen);

/** Puts the buttons, a viewfinder and a hidden time-out bar into a container over the view. */
ControlSet layOutInContainer(ControlSet buttons, View& view, bool fullScreen);

/** Lays the host's own interface over the view, and finds the controls in it. */
ControlSet layOutInterface(std::shared_ptr<View> interface, View& view);

} // namespace skaldo
