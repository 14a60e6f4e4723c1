/*
 * Keeps settings as text under their names and converts them to numbers or flags each time they
 * are read. Storing defaults overwrites most values, but can spare those of the protocol. The
 * device name is made on first request and then kept like any other setting, until the defaults
 * are stored again.
 */
#include "camera_reader/settings/reader_settings.h"

#include "platform/host_services.h"
#include "platform/text_encoding.h"

namespace skaldo {
namespace {

struct DefaultRow {
    std::string_view name;
    std::string_view value;
    /** With the KR-7, if it differs. */
    std::string_view aimerValue = {};
};

constexpr DefaultRow kDefaults[] = {
    {kSettingLiveImageMode, "0"},
    {kSettingTriggerType, "2"},
    {kSettingImageFormat, "1"},
    {kSettingImageQuality, "50"},
    {kSettingImageSize, "1"},
    {kSettingVibration, "ON"},
    {kSettingInternalLight, "OFF", "ON"},
    {kSettingNumCodes, "1"},
    {kSettingPartialResults, "OFF"},
    {kSettingRereadDistance, "0"},
    {kSettingTargetDecoding, "OFF"},
    {kSettingDisplayTarget, "OFF"},
    {kSettingRegion, "2 96 2 96"},
    {kSettingEffort, "2"},
    {kSettingOrientation, "1"},
    {kSettingFocusTime, "3", "1"},
    {kSettingScanTimeout, "60"},
    {kSettingBeepTimes, "1"},
    {kSettingBeepTone, "1"},
};

/** The last characters of UTF-8 text. */
std::string_view lastCharacters(std::string_view text, int count)
{
    // Steps back byte by byte and counts only bytes that begin a character, so the cut never falls
    // inside one. Asked for one character of text ending in é, it passes 0xA9, counts 0xC3 and
    // returns both bytes. Shorter text comes back whole.
    std::size_t start = text.size();
    while (start > 0 && count > 0) {
        const bool continuesCharacter = (static_cast<unsigned char>(text[--start]) & 0xC0) == 0x80;
        count -= continuesCharacter ? 0 : 1;
    }
    return text.substr(start);
}

} // namespace

void ReaderSettings::storeDefaults(CameraMode mode, bool resetProtocol)
{
    const bool hasAimer = mode == CameraMode::PassiveAimer || mode == CameraMode::ActiveAimer;
    const DefaultRow protocolDefaults[] = {
        {kSettingResponseHeader, "1"},
        {kSettingResponseMode, "0"},
        {kSettingAimerLight, hasAimer ? "1" : "0"},
        {kSettingResultTypes, "1"},
    };
    // A protocol value that is missing is filled in even without a reset.
    for (const DefaultRow& row : protocolDefaults) {
        if (resetProtocol || !values_.contains(row.name))
            set(row.name, row.value);
    }
    // Only the active aimer takes the special values, such as a focus time of 1 instead of 3; the
    // passive aimer gets the ordinary ones.
    for (const DefaultRow& row : kDefaults)
        set(row.name, mode == CameraMode::ActiveAimer && !row.aimerValue.empty() ? row.aimerValue : row.value);
    // Dropping the name makes getDeviceName() derive it afresh.
    values_.erase(std::string(kSettingDeviceName));
}

void ReaderSettings::set(std::string_view name, std::string_view text)
{
    values_.insert_or_assign(std::string(name), std::string(text));
}

std::string ReaderSettings::text(std::string_view name) const
{
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto entry = values_.find(name);
    return entry == values_.end() ? std::string() : entry->second;
}

ResultTypes ReaderSettings::resultTypes() const
{
    const auto types = static_cast<ResultTypes>(integer(kSettingResultTypes));
    // The counted bit stays set beside the added one, so callers can still tell the two requests
    // apart.
    return types & kResultTypeCountedReadString ? types | kResultTypeReadString : types;
}

std::string ReaderSettings::getDeviceName()
{
    constexpr int kIdCharacters = 6;

    if (!values_.contains(kSettingDeviceName)) {
        const std::string id = getDeviceID();
        // The fallback is not stored, so a later call tries the identifier again. An identifier of
        // abc123456 would give KR-123456.
        if (id.empty())
            return "KR-000000";
        setDeviceName(std::string("KR-").append(lastCharacters(id, kIdCharacters)));
    }
    return text(kSettingDeviceName);
}

std::string getDeviceID()
{
    std::string id = deviceInfo()->deviceId();
    return isValidUtf8(id) ? id : std::string();
}

} // namespace skaldo
