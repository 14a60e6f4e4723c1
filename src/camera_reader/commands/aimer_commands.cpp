#include "camera_reader/commands/handlers.h"

#include "camera_reader/settings/shared_cache.h"

namespace skaldo {
namespace {

/** The refusal of a command that only a reader with the KR-7 carries out; none if this is one. */
std::optional<Reply> rejectedAimerOnlySKCC(const Request& request)
{
    if (request.command.commandType == CommandType::None)
        return invalidParameter();
    if (!request.reader.usesAimer())
        return Reply{kStatusInvalidCommand};
    return std::nullopt;
}

} // namespace

Answer handleAimerLightCommand(const Request& request)
{
    return rejectedAimerOnlySKCC(request).value_or(Reply{kStatusSystemOffline});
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
