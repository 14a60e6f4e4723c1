#pragma once

#include "camera/controls/control_layout.h"

#include <skaldo/image.h>
#include <skaldo/view.h>

#include <functional>
#include <memory>

namespace skaldo {

/** The zoom, torch and close buttons over the preview, the library's own or the host's. Main thread only. */
class ScannerControls {
public:
    struct ButtonSetup {
        bool enabled = false;
        std::function<void()> action;
    };

    struct Setup {
        bool fullScreen = false;
        ButtonSetup zoom;
        ButtonSetup torch;
        /** A full-screen scanner can always be closed. */
        ButtonSetup close;
    };

    /** Replaces the controls by new ones over this view, as the overlay mode and the host's resources have it. */
    void addButtonsOnTopOfView(View& view, const Setup& setup);
    void removeButtons();

    /** What is laid out now. */
    const ControlSet& current() const { return controls_; }
    /** Whether the last layout was the host's. */
    bool usesXibOverlay() const { return usesXibOverlay_; }

    void showZoomLevel(int level);
    /** The torch button's state. It is kept while there is no button. */
    bool isTorchSelected() const { return torchSelected_; }
    void setTorchSelected(bool selected);
    void setTorchInteractionEnabled(bool enabled);
    void setCloseButtonEnabled(bool enabled);

private:
    ControlSet controls_;
    bool usesXibOverlay_ = false;
    bool torchSelected_ = false;
};

} // namespace skaldo
