/*
 * Builds the buttons over a preview, connects them to the caller's actions and updates them
 * afterwards. addButtonsOnTopOfView() removes the old buttons, picks one of three layouts and
 * wires whatever that layout returned, so a host's interface may lack some of them. Later updates
 * go through the same set and pass over a missing button.
 */
#include "camera/controls/scanner_controls.h"

#include "camera/scanner_settings.h"
#include "platform/host_services.h"

#include <skaldo/overlay.h>

#include <fmt/core.h>

#include <utility>

namespace skaldo {
namespace {

Image icon(const char* name)
{
    return bundleResources()->imageNamed(name);
}

Button::Face faceOf(const Image& image, const char* title)
{
    return {image.empty() ? title : "", image};
}

Button::Face zoomFace(int level)
{
    const Image plain = icon("ic_zoom");
    if (plain.empty())
        return {.title = level == 0 ? "Zoom" : fmt::format("Zoom x{}", level)};

    // Levels 1 and 2 pick from the step images, and both images must exist: with only one, every
    // level shows the plain icon, as level 0 does in any case.
    const Image steps[] = {icon("ic_zoom_x1"), icon("ic_zoom_x2")};
    const bool showsStep = (level == 1 || level == 2) && !steps[0].empty() && !steps[1].empty();
    return {.image = showsStep ? steps[level - 1] : plain};
}

std::shared_ptr<Button> makeButton(ScannerViewTag tag, Button::Face face)
{
    auto button = std::make_shared<Button>();
    button->setTag(tag);
    button->setFace(std::move(face));
    button->setBlankWhenDisabled(true);
    return button;
}

ControlSet makeButtons(bool withClose)
{
    // The outline icon decides for both states: if it is empty, the selected face is a title too.
    const Image torchOff = icon("ic_flash_outline");
    ControlSet buttons{.zoom = makeButton(kTagZoomButton, zoomFace(ScannerSettings::getCurrentZoomLevel())),
                       .torch = makeButton(kTagTorchButton, faceOf(torchOff, "Flash"))};
    buttons.torch->setSelectedFace(torchOff.empty() ? Button::Face{.title = "Flash (ON)"}
                                                    : Button::Face{.image = icon("ic_flash")});
    if (withClose)
        buttons.close = makeButton(kTagCloseButton, faceOf(icon("ic_close"), "Close"));
    return buttons;
}

void wire(const std::shared_ptr<Button>& button, const std::function<void()>& action, bool enabled)
{
    if (!button)
        return;
    button->setAction(action);
    button->setEnabled(enabled);
}

} // namespace

void ScannerControls::addButtonsOnTopOfView(View& view, const Setup& setup)
{
    // The old buttons must go before the set is overwritten, because afterwards they could no
    // longer be reached from here.
    removeButtons();
    const bool withClose = setup.fullScreen || setup.close.enabled;
    usesXibOverlay_ = false;

    if (TQOverlay::getOverlayMode() == TQOverlay::kModeDrawn) {
        controls_ = makeButtons(withClose);
        layOutOnPreview(controls_, view, setup.fullScreen);
    } else if (auto interface =
                   bundleResources()->loadInterface(setup.fullScreen ? "QMRScannerView" : "QMRScannerPartialView")) {
        usesXibOverlay_ = true;
        controls_ = layOutInterface(std::move(interface), view);
    } else {
        controls_ = layOutInContainer(makeButtons(withClose), view, setup.fullScreen);
    }

    wire(controls_.zoom, setup.zoom.action, setup.zoom.enabled);
    wire(controls_.torch, setup.torch.action, setup.torch.enabled);
    // On a full screen, the host's own close button stays as the host made it.
    wire(controls_.close, setup.close.action,
         setup.fullScreen ? controls_.close && controls_.close->isEnabled() : setup.close.enabled);
    // The kept state is put on the new button, so replacing the controls while the torch is
    // selected does not lose it.
    setTorchSelected(torchSelected_);
}

void ScannerControls::removeButtons()
{
    for (auto* button : {&controls_.zoom, &controls_.torch, &controls_.close}) {
        // Clearing the action matters where something else still holds the button: it can then no
        // longer run the old setup's code.
        if (const auto removed = std::exchange(*button, nullptr)) {
            removed->setAction(nullptr);
            removed->removeFromParent();
        }
    }
}

void ScannerControls::showZoomLevel(int level)
{
    if (controls_.zoom)
        controls_.zoom->setFace(zoomFace(level));
}

void ScannerControls::setTorchSelected(bool selected)
{
    torchSelected_ = selected;
    if (controls_.torch)
        controls_.torch->setSelected(selected);
}

void ScannerControls::setTorchInteractionEnabled(bool enabled)
{
    if (controls_.torch)
        controls_.torch->setUserInteractionEnabled(enabled);
}

void ScannerControls::setCloseButtonEnabled(bool enabled)
{
    if (controls_.close)
        controls_.close->setEnabled(enabled);
}

} // namespace skaldo
