#include "camera_reader/camera_reader.h"

#include "camera_reader/settings/shared_cache.h"

#include <skaldo/overlay.h>

#include <algorithm>

namespace skaldo {
namespace {

constexpr RectI kDefaultRegion{2, 2, 96, 96};

void styleOverlay()
{
    constexpr Color kViewFinderColor{1, 0.95, 0};
    constexpr float kViewFinderLineWidth = 3;

    const bool drawn = TQOverlay::getOverlayMode() == TQOverlay::kModeDrawn;
    TQOverlay::setViewportVisible(drawn);
    TQOverlay::setBlinkingLineVisible(drawn);
    TQOverlay::setViewportLineUIColor(drawn ? kColorWhite : kViewFinderColor);
    TQOverlay::setViewportLineWidth(drawn ? 1 : kViewFinderLineWidth);
    if (drawn) {
        TQOverlay::setBlinkingLineWidth(1);
        TQOverlay::setViewportLineAlpha(0);
    }
}

ViewRect viewRectOf(const RectI& rect)
{
    return {static_cast<double>(rect.left), static_cast<double>(rect.top), static_cast<double>(rect.width),
            static_cast<double>(rect.height)};
}

ViewRect viewRectOf(const CenteringWindow& window)
{
    return viewRectOf(
        RectI{window.centerX - window.sizeX / 2, window.centerY - window.sizeY / 2, window.sizeX, window.sizeY});
}

} // namespace

CameraReader::CameraReader(CameraMode cameraMode, PreviewOptions options) : mode(cameraMode), options_(options)
{
    handler->settings().setUseFrontCamera(mode == CameraMode::FrontCamera);
    kr7::resetWakeupDelay();
}

void CameraReader::initCamera()
{
    TQScannerViewController::initDecoder();
    handler->settings().setInterfaceOrientation(kAllOrientations);
    handler->params().appIsActive = true;

    // The first defaults are kept out of the shared cache, whose entries are about to replace them.
    if (std::exchange(hasSettings_, true))
        loadSettings();
    else
        saveDefaultSettings(false, Sharing::KeepPrivate);
    styleOverlay();

    symbologies.markSharedSettingsStale();
    symbologies.loadSharedSettings();
    loadTQFlagsFromSharedCache();
}

void CameraReader::resetSettings(bool resetProtocol)
{
    clearSharedCache();
    saveDefaultSettings(resetProtocol, Sharing::Share);
}

void CameraReader::saveDefaultSettings(bool resetProtocol, Sharing sharing)
{
    settings.storeDefaults(mode, resetProtocol);
    centeringWindow = {};
    groupLimits.counts.fill(1);

    applyTriggerType();
    applyTargetDecoding();
    setRegion(kDefaultRegion);
    handler->settings().setImageScale(settings.integer(kSettingImageSize));
    handler->resetFocusTimer(settings.integer(kSettingFocusTime));

    symbologies.setDefaultSymbologies(mode);
    symbologies.setDefaultOptions(sharing);
    setScanDirection(settings.integer(kSettingOrientation));
    TQB_setParam(kCodeMaskDataBar, kParamResultPrefix, kResultPrefixNever);

    beeper.setTone(settings.integer(kSettingBeepTone));
    loadSettings();
}

void CameraReader::loadSettings()
{
    switches = PreviewSwitches::decode(mode, options_);
    configureHandler();

    (switches.useCentricScanning ? TQB_enableFlag : TQB_disableFlag)(kCodeMaskNone, kGlobalFlagCentric);
    TQB_setLevel(settings.integer(kSettingEffort));
    if (!symbologies.symbologiesWereModified())
        symbologies.setDefaultSymbologies(mode);
    if (!beeper.hasFile())
        beeper.setTone(settings.integer(kSettingBeepTone));
}

void CameraReader::configureHandler()
{
    handler->settings().enableHiRes(switches.useHighRes);
    handler->settings().use60fps(switches.useHighFramerate);

    CameraHandlerParams& params = handler->params();
    params.param_tqQMRCameraMode = static_cast<int>(mode);
    params.param_tqShowPreview = switches.showPreview;
    params.param_tqShowFlash = switches.showFlash;
    params.param_tqShowZoom = switches.showZoom;
    params.param_tqShowClose = switches.showClose;
    params.param_tqUseAutoRect = false;
    params.param_tqAimerFlashState = settings.isOn(kSettingInternalLight);
}

bool CameraReader::isInternalLightEnabled() const
{
    if (usesAimer()) {
        const CameraHandlerParams& params = handler->params();
        return handler->isScannerAttached() ? params.param_tqAimerFlashState : params.param_tqAimerFlashStartState;
    }
    return mode == CameraMode::PassiveAimer || settings.isOn(kSettingInternalLight);
}

void CameraReader::applyTriggerType()
{
    handler->settings().closeScannerOnDecode(!settings.isContinuous());
    handler->params().param_tqContinuousScanning = settings.isContinuous();
}

void CameraReader::applyTargetDecoding()
{
    const bool on = settings.isOn(kSettingTargetDecoding);
    handler->params().targetRectWindow = on ? viewRectOf(centeringWindow) : ViewRect{};
    if (!on)
        TQB_setTargetRect(0, 0, 0, 0);
    handler->setDecoderROI();
}

void CameraReader::setRegion(const RectI& region)
{
    handler->params().decoderROI = viewRectOf(region);
    handler->setDecoderROI();
}

void CameraReader::changeMulticodeNumCodes(int count)
{
    settings.set(kSettingNumCodes, count);
    for (int& limit : groupLimits.counts)
        limit = std::min(limit, count);
}

} // namespace skaldo
