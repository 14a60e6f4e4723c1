#pragma once

#include <optional>
#include <string>
#include <string_view>

// What was learnt from the KR-7, kept for a week so that it need not be asked at every connect. Main queue only.
namespace skaldo {

/** There once a connect has read all the others. */
constexpr std::string_view kCacheConnection = "KRAimerConnectionCache";
constexpr std::string_view kCacheAimerIntensity = "qmrSDKAimerCacheAimerIntensity";
constexpr std::string_view kCacheModulation = "qmrSDKAimerCacheAimerModulation";
constexpr std::string_view kCacheIllumination = "qmrSDKAimerCacheIlluminationIntensity";
constexpr std::string_view kCacheIlluminationState = "qmrSDKAimerCacheIlluminationState";
constexpr std::string_view kCacheTimeout = "qmrSDKAimerCacheTimeout";
constexpr std::string_view kCacheSpeed = "qmr_aimer_comSpeed";
constexpr std::string_view kCacheFirmware = "aimerFirmware";
constexpr std::string_view kCacheModel = "aimerModel";
constexpr std::string_view kCacheSerialNumber = "aimerId";
constexpr std::string_view kCacheName = "qmr_aimer_name";

/** What this process has seen of an accessory. */
struct AimerHistory {
    /** Set by the first write to the cache. Until then, the cache reads as empty. */
    bool startedForAppSession = false;
    bool presentSinceResume = false;
};

AimerHistory& aimerHistory();

void cacheString(std::string_view text, std::string_view key);
void cacheInt(int value, std::string_view key);

std::optional<std::string> getCachedString(std::string_view key);
/** kr7::kUnknown if there is none. */
int getCachedInt(std::string_view key);

} // namespace skaldo
