#include "camera_reader/settings/shared_cache.h"

#include <skaldo/engine.h>

#include <fmt/core.h>

namespace skaldo {
namespace {

constexpr std::string_view kKeyPrefix = "ZE_DARIZO_";

constexpr TQCodeMask kFamiliesWithVerifyLocation[] = {
    kCodeMaskCode25,  kCodeMaskCode39,  kCodeMaskCode93, kCodeMaskCode11,
    kCodeMaskCode128, kCodeMaskCodabar, kCodeMaskMSI,    kCodeMaskTelepen,
};

struct SharedFlag {
    std::string_view name;
    TQCodeMask family;
    std::uint32_t flag;
};

// The first two characters of these names are part of the stored keys.
constexpr SharedFlag kSharedFlags[] = {
    {"%@C39_ENABLE_C32", kCodeMaskCode39, kCode39FlagCode32},
    {"%@TELEPEN_FORCE_NUMERIC", kCodeMaskTelepen, kTelepenFlagNumeric},
};

std::string verifyLocationName(TQCodeMask family)
{
    return fmt::format("VERIFY_LOCATION_{}", family);
}

} // namespace

std::optional<UserDefaults> sharedCache()
{
    if (!UserDefaults::standard().boolean("ZEDarizo_UseSharedCache").value_or(false))
        return std::nullopt;
    return UserDefaults::suite("group.quillon.kr");
}

std::string sharedKey(std::string_view name)
{
    return std::string(kKeyPrefix).append(name);
}

void saveToSharedCache(std::string_view name, UserDefaults::Value value)
{
    if (auto cache = sharedCache())
        cache->set(sharedKey(name), std::move(value));
}

void clearSharedCache()
{
    auto cache = sharedCache();
    if (!cache)
        return;
    for (const std::string& key : cache->keys()) {
        if (key.starts_with(kKeyPrefix))
            cache->remove(key);
    }
}

void loadTQFlagsFromSharedCache()
{
    const auto cache = sharedCache();
    if (!cache)
        return;
    for (const TQCodeMask family : kFamiliesWithVerifyLocation) {
        if (const auto value = cache->integer(sharedKey(verifyLocationName(family))); value >= 0)
            TQB_setParam(family, kParamVerifyLocation, static_cast<std::uint32_t>(*value));
    }
    for (const SharedFlag& row : kSharedFlags) {
        if (const auto on = cache->boolean(sharedKey(row.name)))
            (*on ? TQB_enableFlag : TQB_disableFlag)(row.family, row.flag);
    }
}

void saveTQFlagsToSharedCache()
{
    // A negative answer of the engine is a refusal, not a value.
    for (const TQCodeMask family : kFamiliesWithVerifyLocation) {
        if (const int value = TQB_getParam(family, kParamVerifyLocation); value >= 0)
            saveToSharedCache(verifyLocationName(family), std::int64_t{value});
    }
    for (const SharedFlag& row : kSharedFlags) {
        if (const int flags = TQB_getFlags(row.family); flags >= 0)
            saveToSharedCache(row.name, (static_cast<std::uint32_t>(flags) & row.flag) != 0);
    }
}

} // namespace skaldo
