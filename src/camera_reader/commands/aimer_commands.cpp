#include "camera_reader/commands/handlers.h"

#include "camera/aimer/link_tables.h"
#include "camera_reader/aimer/aimer_cache.h"
#include "camera_reader/settings/shared_cache.h"

#include <fmt/core.h>

namespace skaldo {
namespace {

constexpr IntRange kIntensities{0, kr7::kMaxIntensity};
constexpr IntRange kModulations{0, kr7::kMaxModulation};

/** The refusal of a command that only a reader with the KR-7 carries out; none if this is one. */
std::optional<Reply> rejectedAimerOnlySKCC(const Request& request)
{
    if (request.command.commandType == CommandType::None)
        return invalidParameter();
    if (!request.reader.usesAimer())
        return Reply{kStatusInvalidCommand};
    return std::nullopt;
}

/** Answers when the accessory has, with the payload as it is then. */
AimerAccessory::Completion responder(const Request& request, std::function<std::string()> payload = {})
{
    return [respond = request.respond, payload = std::move(payload)](bool succeeded) {
        respond(succeeded ? success(payload ? payload() : "") : Reply{kStatusSystemOffline});
    };
}

Answer lightSetting(const Request& request, IntRange range, int current,
                    void (AimerAccessory::*change)(int, AimerAccessory::Completion))
{
    if (auto refusal = rejectedAimerOnlySKCC(request))
        return refusal;
    const auto value = request.setInteger(range);
    if (!value)
        return request.valueForGet(current);
    (request.reader.aimer.*change)(*value, responder(request));
    return kAnsweredLater;
}

std::string textOf(const AimerLights& lights)
{
    return fmt::format("{} {} {}", lights.aimerIntensity, lights.modulation, lights.illuminationIntensity);
}

/** `cached` gives the payload, and runs after the accessory has been asked unless the value `isKnown`. */
Answer identityValue(const Request& request, bool isKnown, const std::function<std::string()>& cached)
{
    if (!request.isGet())
        return invalidParameter();
    if (isKnown)
        return success(cached());
    request.reader.aimer.readIdentity(responder(request, cached));
    return kAnsweredLater;
}

} // namespace

Answer aimerRespondToFirmwareSKCC(const Request& request)
{
    return identityValue(request, getCachedInt(kCacheFirmware) != kr7::kUnknown,
                         [] { return std::to_string(getCachedInt(kCacheFirmware)); });
}

Answer aimerRespondToIdSKCC(const Request& request)
{
    constexpr int kIdOfModelZero = 56;

    return identityValue(request, getCachedInt(kCacheModel) != kr7::kUnknown, [] {
        const int model = getCachedInt(kCacheModel);
        return std::to_string(model == 0 ? kIdOfModelZero : model);
    });
}

Answer aimerRespondToSerialNumberSKCC(const Request& request)
{
    return identityValue(request, getCachedString(kCacheSerialNumber).has_value(),
                         [] { return getCachedString(kCacheSerialNumber).value_or(""); });
}

Answer aimerRespondToLightInternalEnableSKCC(const Request& request)
{
    if (!request.isSetSwitch())
        return request.valueForGet(onOffText(request.reader.isInternalLightEnabled()));
    request.reader.aimer.enableIllumination(request.argument(0), responder(request));
    return kAnsweredLater;
}

Answer aimerRespondToTimeoutSKCC(const Request& request)
{
    const auto seconds = request.setInteger({1, kMaxScanTimeout});
    if (!seconds)
        return request.storedValueForGet();
    request.reader.aimer.changeTimeout(*seconds, responder(request));
    return kAnsweredLater;
}

Answer aimerRespondToConfigResetSKCC(const Request& request)
{
    constexpr int kDefaultTimeout = 60;

    const auto reset = [request] {
        request.reader.aimer.changeTimeout(kDefaultTimeout, [request](bool succeeded) {
            if (succeeded)
                request.reader.resetSettings(request.command.commandCategory == "DEVICE");
            responder(request)(succeeded);
        });
    };
    // Later commands wait for this one's answer, so the reset cannot undo them.
    ScannerControl& scanner = request.connection.scanner;
    if (scanner.isActive())
        scanner.stopScanner(OpenRead::Report);
    scanner.whenSettled(reset);
    return kAnsweredLater;
}

Answer handleLightAimerCommand(const Request& request)
{
    if (auto refusal = rejectedAimerOnlySKCC(request))
        return refusal;
    const auto on = request.setInteger({0, 1});
    if (!on)
        return request.storedValueForGet();
    request.reader.aimer.enableAimerLight(on == 1, responder(request));
    return kAnsweredLater;
}

Answer handleLightAimerIntensityCommand(const Request& request)
{
    return lightSetting(request, kIntensities, request.reader.aimer.lights().aimerIntensity,
                        &AimerAccessory::changeAimerIntensity);
}

Answer handleLightAimerModulationCommand(const Request& request)
{
    return lightSetting(request, kModulations, request.reader.aimer.lights().modulation,
                        &AimerAccessory::changeModulation);
}

Answer handleLightInternalIntensityCommand(const Request& request)
{
    return lightSetting(request, kIntensities, request.reader.aimer.lights().illuminationIntensity,
                        &AimerAccessory::changeIlluminationIntensity);
}

Answer handleLightAimerConfigCommand(const Request& request)
{
    if (auto refusal = rejectedAimerOnlySKCC(request))
        return refusal;

    AimerAccessory& aimer = request.reader.aimer;
    if (const auto values = request.setIntegers({kIntensities, kModulations, kIntensities})) {
        const auto [intensity, modulation, illumination] = *values;
        aimer.changeLights({intensity, modulation, illumination}, responder(request));
        return kAnsweredLater;
    }

    const auto asksAccessory = request.isGet(1) ? validInt(request.argument(0), {0, 1}) : std::nullopt;
    if (!asksAccessory)
        return invalidParameter();
    if (asksAccessory == 0)
        return success(textOf(
            {getCachedInt(kCacheAimerIntensity), getCachedInt(kCacheModulation), getCachedInt(kCacheIllumination)}));
    aimer.readLights(responder(request, [&aimer] { return textOf(aimer.lights()); }));
    return kAnsweredLater;
}

Answer handleFormatModeCommand(const Request& request)
{
    if (auto refusal = rejectedAimerOnlySKCC(request))
        return refusal;
    if (const auto cache = sharedCache(); cache && request.isGet())
        return success(cache->string(sharedKey(request.name())).value_or("0"));
    return request.integerSetting({0, 1}, [&](int mode) { saveToSharedCache(request.name(), std::int64_t{mode}); });
}

Answer handleFormatScriptCommand(const Request& request)
{
    if (auto refusal = rejectedAimerOnlySKCC(request))
        return refusal;
    if (request.isGet()) {
        const auto cache = sharedCache();
        const auto shared = cache ? cache->data(sharedKey(request.name())) : std::nullopt;
        return Reply{kStatusSuccess, {}, shared.value_or(request.reader.formatScript)};
    }

    const auto length = request.setInteger({});
    if (!length)
        return invalidParameter();
    // The script may have come before its command.
    CommandIntake& intake = request.connection.intake;
    intake.expectUpload(UploadKind::FormatScript, static_cast<std::size_t>(*length),
                        [&reader = request.reader, name = request.name()](ByteBuffer script) {
                            saveToSharedCache(name, script);
                            reader.formatScript = std::move(script);
                        });
    intake.claimPendingData(UploadKind::FormatScript);
    return success();
}

} // namespace skaldo
