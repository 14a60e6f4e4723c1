#pragma once

#include "camera_reader/protocol/command_line.h"

#include <skaldo/reader_types.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace skaldo {

/** What the camera reader calls itself, in replies and in the log. */
constexpr std::string_view kCameraReaderName = "ZE-Darizo";

// The settings that something besides their own command reads.
constexpr std::string_view kSettingAimerLight = "LIGHT.AIMER";
constexpr std::string_view kSettingBeepTimes = "KR_BEEP_TIMES";
constexpr std::string_view kSettingBeepTone = "KR_BEEP_FREQ";
constexpr std::string_view kSettingDeviceName = "KR_DEVICE_NAME";
constexpr std::string_view kSettingDisplayTarget = "DECODER.DISPLAY-TARGET";
constexpr std::string_view kSettingEffort = "DECODER.EFFORT";
constexpr std::string_view kSettingFocusTime = "FOCUS.FOCUSTIME";
constexpr std::string_view kSettingImageFormat = "IMAGE.FORMAT";
constexpr std::string_view kSettingImageQuality = "IMAGE.QUALITY";
constexpr std::string_view kSettingImageSize = "IMAGE.SIZE";
constexpr std::string_view kSettingInternalLight = "LIGHT.INTERNAL-ENABLE";
constexpr std::string_view kSettingLiveImageMode = "LIVEIMG.MODE";
constexpr std::string_view kSettingNumCodes = "MULTICODE.NUM-CODES";
constexpr std::string_view kSettingOrientation = "DECODER.1D-SYMBOLORIENTATION";
constexpr std::string_view kSettingPartialResults = "MULTICODE.PARTIAL-RESULTS";
constexpr std::string_view kSettingRegion = "DECODER.ROI-PERCENT";
constexpr std::string_view kSettingRereadDistance = "DECODER.REREAD-NOT-LAST-N";
constexpr std::string_view kSettingResponseHeader = "COM.SKCC-HEADER";
constexpr std::string_view kSettingResponseMode = "COM.SKCC-RESPONSE";
constexpr std::string_view kSettingResultTypes = "DATA.RESULT-TYPE";
constexpr std::string_view kSettingScanTimeout = "DECODER.MAX-SCAN-TIMEOUT";
constexpr std::string_view kSettingTargetDecoding = "DECODER.TARGET-DECODING";
constexpr std::string_view kSettingTriggerType = "TRIGGER.TYPE";
constexpr std::string_view kSettingVibration = "VIBRATION.GOOD";

constexpr int kTriggerTypeSingle = 2;
constexpr int kTriggerTypeContinuous = 5;

/** The reader's settings by name, each as the text that a GET answers with. */
class ReaderSettings {
public:
    /** The settings of the protocol keep their values, unless `resetProtocol`. */
    void storeDefaults(CameraMode mode, bool resetProtocol);

    void set(std::string_view name, std::string_view text);
    void set(std::string_view name, int number) { set(name, std::to_string(number)); }

    // An absent setting reads as empty, 0 and off.
    std::string text(std::string_view name) const;
    int integer(std::string_view name) const { return validInt(text(name)).value_or(0); }
    bool isOn(std::string_view name) const { return isArgumentON(text(name)); }

    /** The parts of a read that the session wants. Either way of asking for the read string sets its first bit. */
    ResultTypes resultTypes() const;
    bool shouldDisplayResultOfType(ResultTypes type) const { return (resultTypes() & type) != 0; }
    int numCodesSetting() const { return integer(kSettingNumCodes); }
    bool useTimeout() const { return integer(kSettingScanTimeout) > 0; }
    bool isContinuous() const { return integer(kSettingTriggerType) == kTriggerTypeContinuous; }

    /** Without a stored name, one is made from the device's identifier. */
    std::string getDeviceName();
    void setDeviceName(std::string_view name) { set(kSettingDeviceName, name); }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

/** Empty if the host has none, or none that is text. */
std::string getDeviceID();

} // namespace skaldo
