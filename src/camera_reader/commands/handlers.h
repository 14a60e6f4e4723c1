/*
 * Declares the command handlers, which share one signature so that a CommandRow can hold any of
 * them as a plain function pointer. Each takes a Request and returns a reply, or kAnsweredLater if
 * it has kept the request's respond function. The two small functions defined here serve settings
 * that need storing and nothing else.
 */
#pragma once

#include "camera_reader/commands/request.h"

namespace skaldo {

// The upper bound that handleTimeoutCommand accepts when no aimer is in use.
constexpr int kMaxScanTimeout = 120; // seconds

/** For settings that are only stored, and read where they are needed. */
template <int Min, int Max>
Answer storedInteger(const Request& request)
{
    // The range sits in the template arguments because a bare function pointer can carry no data:
    // storedInteger<0, 5> is a complete handler that refuses 6.
    return request.integerSetting({Min, Max});
}

inline Answer storedSwitch(const Request& request)
{
    // No apply step is passed, so a valid SET ends with the stored text.
    return request.switchSetting();
}

// Symbologies and their options
Answer handleSymbologyCommand(const Request& request);
// Throws std::out_of_range if the command has no flag row; runCommand turns that into
// kStatusSystemOffline.
Answer handleChkCharCommand(const Request& request);
Answer handleOptionCommand(const Request& request);
// A SET takes three arguments, a switch, a minimum and a maximum; a GET takes none.
Answer handleCodesizeCommand(const Request& request);

// Decoding
Answer handleDecoderEffortCommand(const Request& request);
Answer handleSymbolOrientationCommand(const Request& request);
Answer handleTimeoutCommand(const Request& request);
Answer handleDecoderThreadsCommand(const Request& request);
Answer handleDecoderMaxThreadsCommand(const Request& request);
Answer handleDecoderTargetDecodingCommand(const Request& request);
Answer handleDecoderCenteringWindowCommand(const Request& request);
Answer handleDecoderRoiPercentCommand(const Request& request);
Answer handleMulticodeNumCodesCommand(const Request& request);
// Needs the group's number as an argument even for a GET.
Answer handleMulticodeMaxNumCodesCommand(const Request& request);

// The camera and its images
Answer handleFocusTimeCommand(const Request& request);
Answer handleCameraZoomCommand(const Request& request);
Answer handleCameraZoomPercentCommand(const Request& request);
Answer handleLightInternalEnableCommand(const Request& request);
Answer handleImageSizeCommand(const Request& request);
Answer handleImageLoadCommand(const Request& request);
Answer handleLiveImageModeCommand(const Request& request);
Answer handleLiveImgSendCommand(const Request& request);

// The device
Answer handleDeviceNameCommand(const Request& request);
Answer handleDeviceTypeCommand(const Request& request);
Answer handleDeviceFirmwareVerCommand(const Request& request);
Answer handleDeviceIdCommand(const Request& request);
Answer handleDeviceSerialCommand(const Request& request);
Answer handleBatteryChargeCommand(const Request& request);
// Plays the stored number of beeps for a GET as well as for a SET.
Answer handleBeepCommand(const Request& request);
Answer handleBeepGoodCommand(const Request& request);
Answer handleVibrationGoodCommand(const Request& request);
Answer handleConfigDefaultCommand(const Request& request);

// Results and triggers
Answer handleResultTypeCommand(const Request& request);
Answer handleTriggerTypeCommand(const Request& request);
Answer handleTriggerCommand(const Request& request);

// With the KR-7 only
Answer handleLightAimerCommand(const Request& request);
Answer handleLightAimerIntensityCommand(const Request& request);
Answer handleLightAimerModulationCommand(const Request& request);
Answer handleLightInternalIntensityCommand(const Request& request);
Answer handleLightAimerConfigCommand(const Request& request);
Answer handleFormatModeCommand(const Request& request);
Answer handleFormatScriptCommand(const Request& request);

// What becomes of other commands with the KR-7
Answer aimerRespondToFirmwareSKCC(const Request& request);
Answer aimerRespondToIdSKCC(const Request& request);
Answer aimerRespondToSerialNumberSKCC(const Request& request);
Answer aimerRespondToLightInternalEnableSKCC(const Request& request);
// Gets the request unchecked: kMaxScanTimeout has not been applied to it by then.
Answer aimerRespondToTimeoutSKCC(const Request& request);
// Runs in place of the local reset, so handleConfigDefaultCommand has not stopped a live image by
// then.
Answer aimerRespondToConfigResetSKCC(const Request& request);

} // namespace skaldo
