#include "camera_reader/commands/handlers.h"

#include <fmt/core.h>

namespace skaldo {
namespace {

constexpr IntRange kImageSizes{0, 3};

} // namespace

Answer handleFocusTimeCommand(const Request& request)
{
    return request.integerSetting({0, 10}, [&](int seconds) { request.reader.handler->resetFocusTimer(seconds); });
}

Answer handleCameraZoomCommand(const Request& request)
{
    const auto level = request.setInteger({0, 2});
    if (!level)
        return request.valueForGet(ScannerSettings::getCurrentZoomLevel());
    request.reader.handler->toggleZoomAtLevel(*level);
    return success();
}

Answer handleCameraZoomPercentCommand(const Request& request)
{
    constexpr IntRange kZoomPercent{100, 1000};

    const auto steps = request.setIntegers({kZoomPercent, kZoomPercent});
    if (!steps) {
        const ZoomLevels levels = ScannerSettings::getZoomLevels();
        return request.valueForGet(fmt::format("{} {}", levels.first, levels.second));
    }
    ScannerSettings::setZoomLevels({steps->front(), steps->back()});
    return success();
}

Answer handleLightInternalEnableCommand(const Request& request)
{
    CameraReader& reader = request.reader;
    if (reader.usesAimer())
        return aimerRespondToLightInternalEnableSKCC(request);
    if (reader.mode == CameraMode::PassiveAimer)
        return request.isSetSwitch() ? success() : request.valueForGet(onOffText(reader.isInternalLightEnabled()));

    // While the scanner runs, the command is about its torch; otherwise about how the next one starts.
    if (!reader.isScannerRunning())
        return request.switchSetting();
    if (!request.isSetSwitch())
        return request.valueForGet(onOffText(reader.handler->controls().isTorchSelected()));
    reader.handler->turnFlash(isArgumentON(request.argument(0)));
    return success();
}

Answer handleImageSizeCommand(const Request& request)
{
    return request.integerSetting(kImageSizes,
                                  [&](int size) { request.reader.handler->settings().setImageScale(size); });
}

Answer handleImageLoadCommand(const Request& request)
{
    const auto length = request.integers({IntRange{.min = 1}});
    if (!length)
        return invalidParameter();
    request.connection.intake.expectUpload(
        UploadKind::Image, static_cast<std::size_t>(length->front()),
        [&stillImages = request.connection.stillImages](ByteBuffer file) { stillImages.scanImage(std::move(file)); });
    return success();
}

Answer handleLiveImageModeCommand(const Request& request)
{
    if (!request.isSet())
        return request.storedValueForGet();
    request.reader.settings.set(request.name(), request.argument(0));
    if (request.argument(0) == "0")
        request.connection.scanner.stopScanner(OpenRead::Drop);
    else
        request.connection.scanner.startLiveImage();
    return success();
}

Answer handleLiveImgSendCommand(const Request& request)
{
    const auto values = request.integers({kImageSizes, {0, 1}, {0, 100}});
    if (!values)
        return invalidParameter();
    const auto [size, format, quality] = *values;
    request.connection.liveImages.returnLiveImage({static_cast<ImageFormat>(format), quality, imageScaleFor(size)},
                                                  [respond = request.respond](ByteBuffer file) {
                                                      respond({kStatusSuccess, {}, std::move(file)});
                                                  });
    return kAnsweredLater;
}

} // namespace skaldo
