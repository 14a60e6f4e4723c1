#include "camera_reader/commands/command_table.h"

#include "camera_reader/commands/handlers.h"

#include <algorithm>

namespace skaldo {
namespace {

constexpr CommandRow kCommands[] = {
    {"SYMBOL.AZTECCODE", handleSymbologyCommand},
    {"SYMBOL.CODABAR", handleSymbologyCommand},
    {"SYMBOL.C11", handleSymbologyCommand},
    {"SYMBOL.C128", handleSymbologyCommand},
    {"SYMBOL.C39", handleSymbologyCommand},
    {"SYMBOL.C93", handleSymbologyCommand},
    {"SYMBOL.DATAMATRIX", handleSymbologyCommand},
    {"SYMBOL.DOTCODE", handleSymbologyCommand},
    {"SYMBOL.MAXICODE", handleSymbologyCommand},
    {"SYMBOL.MSI", handleSymbologyCommand},
    {"SYMBOL.PDF417", handleSymbologyCommand},
    {"SYMBOL.QR", handleSymbologyCommand},
    {"SYMBOL.DATABAR", handleSymbologyCommand},
    {"SYMBOL.UPC-EAN", handleSymbologyCommand},
    {"DATABAR.EXPANDED", handleSymbologyCommand},
    {"DATABAR.LIMITED", handleSymbologyCommand},
    {"DATABAR.RSS14", handleSymbologyCommand},
    {"DATABAR.RSS14STACK", handleSymbologyCommand},
    {"SYMBOL.C25", handleSymbologyCommand},
    {"SYMBOL.COOP", handleSymbologyCommand},
    {"SYMBOL.IATA", handleSymbologyCommand},
    {"SYMBOL.I2O5", handleSymbologyCommand},
    {"SYMBOL.INVERTED", handleSymbologyCommand},
    {"SYMBOL.ITF14", handleSymbologyCommand},
    {"SYMBOL.MATRIX", handleSymbologyCommand},
    {"UPC-EAN.EAN13", handleSymbologyCommand},
    {"UPC-EAN.EAN8", handleSymbologyCommand},
    {"UPC-EAN.UPC-A", handleSymbologyCommand},
    {"UPC-EAN.UPC-E", handleSymbologyCommand},
    {"UPC-EAN.UPCE1", handleSymbologyCommand},
    {"SYMBOL.POSTNET", handleSymbologyCommand},
    {"SYMBOL.PLANET", handleSymbologyCommand},
    {"SYMBOL.4STATE-IMB", handleSymbologyCommand},
    {"SYMBOL.4STATE-RMC", handleSymbologyCommand},
    {"C11.CHKCHAR-OPTION", handleOptionCommand},
    {"C11.CHKCHAR", handleChkCharCommand},
    {"C25.CHKCHAR", handleChkCharCommand},
    {"I2O5.CHKCHAR", handleChkCharCommand},
    {"C39.CHKCHAR", handleChkCharCommand},
    {"MSI.CHKCHAR", handleChkCharCommand},
    {"CODABAR.CHKCHAR", handleChkCharCommand},
    {"C39.ASCII", handleChkCharCommand},
    {"C93.ASCII", handleChkCharCommand},
    {"UPC-EAN.SUPPLEMENT", handleOptionCommand},
    {"MSI.CHKCHAR-OPTION", handleOptionCommand},
    {"C11.CODESIZE", handleCodesizeCommand},
    {"C25.CODESIZE", handleCodesizeCommand},
    {"I2O5.CODESIZE", handleCodesizeCommand},
    {"C39.CODESIZE", handleCodesizeCommand},
    {"C93.CODESIZE", handleCodesizeCommand},
    {"CODABAR.CODESIZE", handleCodesizeCommand},
    {"MSI.CODESIZE", handleCodesizeCommand},
    {"DEVICE.FIRMWARE-VER", handleDeviceFirmwareVerCommand},
    {"DECODER.EFFORT", handleDecoderEffortCommand},
    {"DECODER.1D-SYMBOLORIENTATION", handleSymbolOrientationCommand},
    {"TRIGGER.TYPE", handleTriggerTypeCommand},
    {"TRIGGER", handleTriggerCommand},
    {"LIGHT.AIMER", handleLightAimerCommand},
    {"LIGHT.AIMER-TIMEOUT", nullptr},
    {"LIGHT.INTERNAL-ENABLE", handleLightInternalEnableCommand},
    {"LIGHT.INTERNAL-INTENSITY", handleLightInternalIntensityCommand},
    {"LIGHT.AIMER-MODULATION", handleLightAimerModulationCommand},
    {"LIGHT.AIMER-INTENSITY", handleLightAimerIntensityCommand},
    {"LIGHT.AIMER-CONFIG", handleLightAimerConfigCommand},
    {"IMAGE.LOAD", handleImageLoadCommand},
    {"IMAGE.FORMAT", storedInteger<0, 2>},
    {"IMAGE.QUALITY", storedInteger<1, 100>},
    {"IMAGE.SIZE", handleImageSizeCommand},
    {"DATA.RESULT-TYPE", handleResultTypeCommand},
    {"CONFIG.DEFAULT", handleConfigDefaultCommand},
    {"DEVICE.DEFAULT", handleConfigDefaultCommand},
    {"DEVICE.ID", handleDeviceIdCommand},
    {"DEVICE.NAME", handleDeviceNameCommand},
    {"DEVICE.SERIAL-NUMBER", handleDeviceSerialCommand},
    {"DEVICE.TYPE", handleDeviceTypeCommand},
    {"FOCUS.FOCUSTIME", handleFocusTimeCommand},
    {"DECODER.MAX-SCAN-TIMEOUT", handleTimeoutCommand},
    {"DECODER.THREADS-USED", handleDecoderThreadsCommand},
    {"DECODER.MAX-THREADS", handleDecoderMaxThreadsCommand},
    {"DECODER.REREAD-NOT-LAST-N", storedInteger<0, 100>},
    {"DECODER.TARGET-DECODING", handleDecoderTargetDecodingCommand},
    {"DECODER.CENTERING-WINDOW", handleDecoderCenteringWindowCommand},
    {"DECODER.DISPLAY-TARGET", storedSwitch},
    {"DECODER.ROI-PERCENT", handleDecoderRoiPercentCommand},
    {"COM.SKCC-RESPONSE", storedInteger<0, 2>},
    {"COM.SKCC-HEADER", storedInteger<0, 1>},
    {"BEEP", handleBeepCommand},
    {"BEEP.GOOD", handleBeepGoodCommand},
    {"VIBRATION.GOOD", handleVibrationGoodCommand},
    {"SYMBOL.MICROPDF417", handleSymbologyCommand},
    {"SYMBOL.TELEPEN", handleSymbologyCommand},
    {"LIVEIMG.MODE", handleLiveImageModeCommand},
    {"LIVEIMG.SEND", handleLiveImgSendCommand},
    {"CAMERA.ZOOM", handleCameraZoomCommand},
    {"CAMERA.ZOOM-PERCENT", handleCameraZoomPercentCommand},
    {"FORMAT.MODE", handleFormatModeCommand},
    {"FORMAT.SCRIPT", handleFormatScriptCommand},
    {"MULTICODE.NUM-CODES", handleMulticodeNumCodesCommand},
    {"MULTICODE.PARTIAL-RESULTS", storedSwitch},
    {"MULTICODE.MAX-NUM-CODES", handleMulticodeMaxNumCodesCommand},
    {"BATTERY.CHARGE", handleBatteryChargeCommand},
};

} // namespace

std::span<const CommandRow> TQCameraSKCC::cameraSKCCs()
{
    return kCommands;
}

const CommandRow* TQCameraSKCC::find(std::string_view name)
{
    const CommandRow* row = std::ranges::find(kCommands, name, &CommandRow::name);
    return row == std::end(kCommands) ? nullptr : row;
}

} // namespace skaldo
