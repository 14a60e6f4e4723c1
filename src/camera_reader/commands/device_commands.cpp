/*
 * Answers commands about the device itself, from its name and battery to its beeps and the reset
 * to defaults. With the aimer in use, requests for firmware, id, serial number and reset go whole
 * to the aimer's responders. Otherwise the values come from the platform, the library, constants
 * or the reader's settings.
 */
#include "camera_reader/commands/handlers.h"

#include "platform/host_services.h"

namespace skaldo {

Answer handleDeviceNameCommand(const Request& request)
{
    ReaderSettings& settings = request.reader.settings;
    if (!request.isSet())
        return request.valueForGet(settings.getDeviceName());

    const std::string_view quoted = request.argument(0);
    // The length check keeps a lone quote from passing as both the opening and the closing one.
    if (quoted.size() < 2 || !quoted.starts_with('"') || !quoted.ends_with('"'))
        return invalidParameter();
    settings.setDeviceName(quoted.substr(1, quoted.size() - 2));
    return success();
}

Answer handleDeviceTypeCommand(const Request& request)
{
    return request.valueForGet(request.reader.usesAimer() ? "KR-7" : kCameraReaderName);
}

Answer handleDeviceFirmwareVerCommand(const Request& request)
{
    if (request.reader.usesAimer())
        return aimerRespondToFirmwareSKCC(request);
    return request.valueForGet(TQB_getLibVersionText());
}

Answer handleDeviceIdCommand(const Request& request)
{
    if (request.reader.usesAimer())
        return aimerRespondToIdSKCC(request);
    return request.valueForGet("53");
}

Answer handleDeviceSerialCommand(const Request& request)
{
    if (request.reader.usesAimer())
        return aimerRespondToSerialNumberSKCC(request);
    return request.valueForGet(getDeviceID());
}

Answer handleBatteryChargeCommand(const Request& request)
{
    constexpr int kUnknownCharge = -100;

    // Only the type is checked, so a GET with extra arguments is answered too.
    if (request.command.commandType != CommandType::Get)
        return invalidParameter();
    const auto level = deviceInfo()->batteryLevel();
    // An absent level fails the comparison, so it gives -100 like one outside 0 to 1. The cast
    // cuts off the fraction: 0.999 becomes 99.
    return success(std::to_string(level >= 0.0f && level <= 1.0f ? static_cast<int>(*level * 100) : kUnknownCharge));
}

// Looks at neither the command's type nor its arguments, which lets handleBeepGoodCommand pass on
// its own SET.
Answer handleBeepCommand(const Request& request)
{
    request.reader.beeper.playBeepTimes(request.reader.settings.integer(kSettingBeepTimes));
    return success();
}

Answer handleBeepGoodCommand(const Request& request)
{
    ReaderSettings& settings = request.reader.settings;
    const auto values = request.setIntegers({{0, Beeper::kMaxTimes}, {0, Beeper::kHighestTone}});
    if (!values)
        return request.valueForGet(settings.text(kSettingBeepTimes) + ' ' + settings.text(kSettingBeepTone));

    const auto [times, tone] = *values;
    settings.set(kSettingBeepTimes, times);
    settings.set(kSettingBeepTone, tone);
    request.reader.beeper.setTone(tone);
    // Plays the new signal at once. The times must be stored by now, because the beep command
    // reads them back from the settings.
    return handleBeepCommand(request);
}

Answer handleVibrationGoodCommand(const Request& request)
{
    if (!request.isSetSwitch())
        return request.storedValueForGet();
    // Stores the text that onOffText makes from the switch, where switchSetting would store the
    // argument as it was sent.
    request.reader.settings.set(request.name(), onOffText(isArgumentON(request.argument(0))));
    return success();
}

Answer handleConfigDefaultCommand(const Request& request)
{
    if (request.reader.usesAimer())
        return aimerRespondToConfigResetSKCC(request);
    // The defaults have no live image, and while one runs no trigger would work.
    if (request.connection.scanner.isLive())
        request.connection.scanner.stopScanner(OpenRead::Drop);
    request.reader.resetSettings(request.command.commandCategory == "DEVICE");
    return success();
}

} // namespace skaldo
