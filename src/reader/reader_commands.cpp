#include "reader/reader_commands.h"

#include "platform/log.h"
#include "reader/decimal.h"
#include "reader/wire_format.h"

#include <skaldo/main_queue.h>

#include <fmt/format.h>

#include <utility>

namespace skaldo {
namespace {

constexpr std::string_view kGetDeviceType = "GET DEVICE.TYPE";

struct LightSetting {
    std::string_view key;
    std::string_view on;
    std::string_view off;
};

LightSetting lightSettingOf(std::string_view deviceType)
{
    if (deviceType == "KR-75" || deviceType == "KR-76")
        return {"LIGHT.DIRECT", "ON ON ON ON", "OFF OFF OFF OFF"};
    return {"LIGHT.INTERNAL-ENABLE", "ON", "OFF"};
}

Error notConnectedError()
{
    return Error::withMessage(kSdkErrorDomain, kErrorNotConnected, "Reader is not connected.");
}

Error unknownSymbologyError()
{
    return Error::withMessage(kSdkErrorDomain, kErrorOperationFailed, "Unknown symbology.");
}

Error commandError(const QSKResponse& response)
{
    auto error =
        Error::withMessage(kSdkErrorDomain, kErrorOperationFailed, std::string(errorTextOfStatus(response.status)));
    error.userInfo.emplace(kErrorResponseKey, response);
    return error;
}

template <typename Callback, typename... Arguments>
void callIfSet(const Callback& callback, const Arguments&... arguments)
{
    if (callback)
        callback(arguments...);
}

auto ignoringPayload(Completion completion)
{
    return [completion = std::move(completion)](std::string_view, const std::optional<Error>& error) {
        callIfSet(completion, error);
    };
}

} // namespace

void ReaderCommands::setSymbology(Symbology symbology, bool enabled, Completion completion)
{
    if (const auto key = skccStringOfSymbology(symbology))
        request(fmt::format("SET {} {}", *key, enabled ? "ON" : "OFF"), ignoringPayload(std::move(completion)));
    else
        callIfSet(completion, unknownSymbologyError());
}

void ReaderCommands::isSymbologyEnabled(Symbology symbology, ValueCompletion<bool> completion)
{
    const auto key = skccStringOfSymbology(symbology);
    if (!key) {
        callIfSet(completion, false, unknownSymbologyError());
        return;
    }
    request(fmt::format("GET {}", *key), [key, completion = std::move(completion)](auto payload, const auto& error) {
        if (!error)
            logMessage("symbology: {} payload: {}", *key, payload);
        callIfSet(completion, payload == "ON", error);
    });
}

void ReaderCommands::setLightsON(bool on, Completion completion)
{
    request(kGetDeviceType, [this, on, completion = std::move(completion)](auto deviceType, const auto& error) {
        if (error) {
            callIfSet(completion, error);
            return;
        }
        const LightSetting light = lightSettingOf(deviceType);
        request(fmt::format("SET {} {}", light.key, on ? light.on : light.off), ignoringPayload(completion));
    });
}

void ReaderCommands::getLightsState(ValueCompletion<bool> completion)
{
    request(kGetDeviceType, [this, completion = std::move(completion)](auto deviceType, const auto& typeError) {
        if (typeError) {
            callIfSet(completion, false, typeError);
            return;
        }
        const LightSetting light = lightSettingOf(deviceType);
        request(fmt::format("GET {}", light.key), [light, completion](auto payload, const auto& error) {
            if (!error)
                logMessage("getLightsStateWithCompletion payload: {}", payload);
            callIfSet(completion, payload == light.on, error);
        });
    });
}

void ReaderCommands::getDeviceBatteryLevel(ValueCompletion<int> completion)
{
    request("GET BATTERY.CHARGE", [completion = std::move(completion)](auto payload, const auto& error) {
        callIfSet(completion, leadingInteger(payload).value_or(0), error);
    });
}

void ReaderCommands::resetConfig(Completion completion)
{
    request("CONFIG.DEFAULT", ignoringPayload(std::move(completion)));
}

void ReaderCommands::didDisconnect()
{
    for (auto& entry : std::exchange(waiting_, {}))
        postToMainQueue(lifetime_.guard([handler = std::move(entry.second)] { handler({}, notConnectedError()); }));
}

void ReaderCommands::request(std::string_view command, ReplyHandler handler)
{
    const std::uint64_t ticket = ++lastTicket_;
    const auto didEnd = [this, ticket](const QSKResponse& response) { didReceiveReply(ticket, response); };
    if (session_.sendCommand(command, lifetime_.guard(didEnd)))
        waiting_.emplace(ticket, std::move(handler));
    else
        handler({}, notConnectedError());
}

void ReaderCommands::didReceiveReply(std::uint64_t ticket, const QSKResponse& response)
{
    const auto entry = waiting_.extract(ticket);
    if (!entry)
        return;
    if (response.status == kStatusSuccess)
        entry.mapped()(response.payload.value_or(""), std::nullopt);
    else
        entry.mapped()({}, commandError(response));
}

} // namespace skaldo
