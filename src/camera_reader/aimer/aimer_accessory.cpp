/*
 * Connects to the accessory, reads its configuration and identity, and changes its lights,
 * time-out and switches. Values live in lights_, the handler's parameters, the reader's settings
 * and the cache, and the adopt methods spread a confirmed value over them. Changes to intensities,
 * modulation and time-out go into the parameters first, because the control's calls take no value;
 * success then makes them lasting, and failure restores the previous ones. A connect runs
 * checkPresence, then loadConfiguration, and closeSession ends it.
 */
#include "camera_reader/aimer/aimer_accessory.h"

#include "camera/aimer/intensity_steps.h"
#include "camera_reader/aimer/aimer_cache.h"

#include <skaldo/user_defaults.h>

#include <algorithm>
#include <utility>

namespace skaldo {
namespace {

/** An accessory that is set to less is told this one. */
constexpr int kCommunicationSpeed = 8;

AimerLights lightsOf(const kr7::AimerConfig& config)
{
    return {config.aimerIntensity, config.modulation, config.illuminationIntensity};
}

bool isIdentityCached()
{
    // Missing or expired numbers read as kUnknown. The name is not needed here, so its absence
    // alone does not cause a new query.
    return getCachedString(kCacheSerialNumber) && getCachedInt(kCacheModel) != kr7::kUnknown &&
           getCachedInt(kCacheFirmware) != kr7::kUnknown;
}

} // namespace

AimerAccessory::AimerAccessory(const std::shared_ptr<TQCameraHandler>& handler, ReaderSettings& settings)
    : handler_(*handler), params_(handler->params()), settings_(settings), control_(AimerControl::create(handler))
{
}

AimerAccessory::Completion AimerAccessory::conclude(Completion completion, Task onSuccess, Task onFailure)
{
    // The task runs before the caller's completion, so the caller already finds the settings,
    // parameters and cache updated or restored. An empty task is skipped, which is how callers
    // without anything to undo leave out onFailure.
    return callbacks_.guard([completion = std::move(completion), onSuccess = std::move(onSuccess),
                             onFailure = std::move(onFailure)](bool succeeded) {
        if (const Task& task = succeeded ? onSuccess : onFailure)
            task();
        completion(succeeded);
    });
}

void AimerAccessory::checkPresence(Completion completion)
{
    // The flag turns true with the first cache write, not with a successful presence check, so
    // until something is cached each call comes through here.
    if (!aimerHistory().startedForAppSession) {
        // The exchange lets repeated checks share one session and remembers that closeSession()
        // has one to close.
        if (!std::exchange(comunicationSessionStarted_, true))
            Aimer::StartCommunicationSession();
        control_->aimerGetPresence(conclude(std::move(completion), [] { aimerHistory().presentSinceResume = true; }));
    } else if (!aimerHistory().presentSinceResume) {
        control_->aimerGetPresence(callbacks_.guard(std::move(completion)));
    } else {
        // Here the completion runs before checkPresence returns, unlike in the branches that ask
        // the accessory.
        completion(true);
    }
}

void AimerAccessory::closeSession()
{
    // Clearing the flag along with the test means that a second call, such as the destructor's
    // after an explicit close, does nothing.
    if (std::exchange(comunicationSessionStarted_, false))
        Aimer::CloseCommunicationSession();
}

void AimerAccessory::loadConfiguration(bool mayUseCache, const Completion& completion)
{
    if (mayUseCache && loadFromCache()) {
        completion(true);
        return;
    }

    // An accessory that cannot be read may be answering too fast, so the next connect may fare better.
    const auto fail = [this, completion] {
        // The outcome of the speed command is ignored: the load has failed either way, and the
        // completion gets false.
        control_->aimerSetCommunicationSpeed(kCommunicationSpeed,
                                             callbacks_.guard([completion](bool) { completion(false); }));
    };
    control_->aimerGetConfig(callbacks_.guard([=, this](const kr7::ConfigResult& read) {
        if (!read.succeeded()) {
            fail();
            return;
        }
        // This must precede completeConfiguration, which for old firmware reads the internal light
        // setting that is derived here from the intensity.
        adoptConfiguration(read);
        const auto onIdentity = [=, this](bool known) { known ? completeConfiguration(read, completion) : fail(); };
        // A cached identity saves a second query. Either way the firmware is in the cache by the
        // time completeConfiguration looks for it there.
        if (isIdentityCached())
            onIdentity(true);
        else
            readIdentity(onIdentity);
    }));
}

bool AimerAccessory::loadFromCache()
{
    // Each entry expires in its own time.
    constexpr std::string_view kNeeded[] = {kCacheConnection, kCacheAimerIntensity, kCacheModulation,
                                            kCacheTimeout,    kCacheIllumination,   kCacheIlluminationState,
                                            kCacheFirmware};
    // All entries are checked before any is adopted, so an incomplete cache changes nothing.
    // Numbers are looked up as text too, since only their presence matters here.
    if (!std::ranges::all_of(kNeeded, [](std::string_view key) { return getCachedString(key).has_value(); }))
        return false;

    // The lights are set directly because adoptLights would write the entries back with a fresh
    // lifetime, and old readings would then outlive their week.
    lights_ = {getCachedInt(kCacheAimerIntensity), getCachedInt(kCacheModulation), getCachedInt(kCacheIllumination)};
    handLightsOn(lights_);
    adoptIllumination(getCachedString(kCacheIlluminationState).value_or(""));
    adoptTimeout(getCachedInt(kCacheTimeout));
    params_.param_tqAimerFWVersion = getCachedInt(kCacheFirmware);
    return true;
}

void AimerAccessory::completeConfiguration(const kr7::ConfigResult& read, Completion completion)
{
    const int firmware = getCachedInt(kCacheFirmware);
    params_.param_tqAimerFWVersion = firmware;
    kr7::setFwVersion(firmware);

    const bool hasSwitch = firmware >= kr7::kFirmwareWithIlluminationSwitch;
    // Firmware with the switch reports the state itself. For older firmware, the setting holds
    // what adoptConfiguration has just worked out from the intensity.
    const std::string_view state =
        onOffText(hasSwitch ? read.config.illuminationOn : settings_.isOn(kSettingInternalLight));
    adoptIllumination(state);
    cacheString(state, kCacheIlluminationState);
    // Written after the other entries that loadFromCache needs, so a connect that breaks off
    // earlier does not mark the cache as complete.
    cacheInt(1, kCacheConnection);

    // The configuration is already adopted at this point, so a failed speed change still counts as
    // a successful load.
    if (read.communicationSpeed >= kCommunicationSpeed)
        completion(true);
    else
        control_->aimerSetCommunicationSpeed(
            kCommunicationSpeed, callbacks_.guard([completion = std::move(completion)](bool) { completion(true); }));
}

void AimerAccessory::adoptConfiguration(const kr7::ConfigResult& read)
{
    // Old firmware switches the illumination off by an intensity below the lowest step.
    constexpr int kLowestStep = kr7::illuminationLookup[0];
    AimerLights lights = lightsOf(read.config);
    settings_.set(kSettingInternalLight, onOffText(lights.illuminationIntensity >= kLowestStep));
    // The intensity is raised only after the test above; the other way round, every reading would
    // count as on. What is kept is thus at least the lowest step, even while the light is off.
    lights.illuminationIntensity = std::max(lights.illuminationIntensity, kLowestStep);

    adoptLights(lights);
    handLightsOn(lights);
    adoptTimeout(read.config.timeout);
    cacheInt(read.config.timeout, kCacheTimeout);
    cacheInt(read.communicationSpeed, kCacheSpeed);
}

void AimerAccessory::adoptIllumination(std::string_view state)
{
    settings_.set(kSettingInternalLight, state);
    params_.param_tqAimerFlashState = isArgumentON(state);
    params_.param_tqAimerFlashStartState = isArgumentON(state);
}

void AimerAccessory::adoptTimeout(int seconds)
{
    settings_.set(kSettingScanTimeout, seconds);
    params_.param_tqAimerTimeout = seconds;
}

// Stores confirmed lights in lights_ and the cache but leaves the parameters alone; handLightsOn
// is the counterpart for those.
void AimerAccessory::adoptLights(const AimerLights& lights)
{
    lights_ = lights;
    cacheInt(lights.aimerIntensity, kCacheAimerIntensity);
    cacheInt(lights.modulation, kCacheModulation);
    cacheInt(lights.illuminationIntensity, kCacheIllumination);
}

void AimerAccessory::handLightsOn(const AimerLights& lights)
{
    params_.param_tqAimerIntensity = lights.aimerIntensity;
    params_.param_tqAimerModulation = lights.modulation;
    params_.param_tqAimerIllumination = lights.illuminationIntensity;
}

void AimerAccessory::changeAimerIntensity(int percent, Completion completion)
{
    // With 50 confirmed and 70 requested, the parameter holds 70 while the command runs. If it
    // fails, lights_ still has 50 and the parameter goes back to that.
    params_.param_tqAimerIntensity = percent;
    control_->aimerChangeAimerIntensity(conclude(
        std::move(completion),
        [this] {
            // Read back from the parameter instead of taken from percent, because the control may
            // have replaced the request with the step it used.
            lights_.aimerIntensity = params_.param_tqAimerIntensity;
            cacheInt(lights_.aimerIntensity, kCacheAimerIntensity);
        },
        [this] { params_.param_tqAimerIntensity = lights_.aimerIntensity; }));
}

void AimerAccessory::changeModulation(int modulation, Completion completion)
{
    params_.param_tqAimerModulation = modulation;
    control_->aimerChangeModulation(conclude(
        std::move(completion),
        [this, modulation] {
            lights_.modulation = modulation;
            cacheInt(modulation, kCacheModulation);
        },
        [this] { params_.param_tqAimerModulation = lights_.modulation; }));
}

void AimerAccessory::changeIlluminationIntensity(int percent, Completion completion)
{
    params_.param_tqAimerIllumination = percent;
    control_->aimerChangeIlluminationIntensity(conclude(
        std::move(completion),
        [this, percent] {
            // Unlike the aimer's intensity, this one reads back as it was asked for, not as its step.
            lights_.illuminationIntensity = percent;
            cacheInt(percent, kCacheIllumination);
        },
        [this] { params_.param_tqAimerIllumination = lights_.illuminationIntensity; }));
}

void AimerAccessory::changeLights(const AimerLights& lights, Completion completion)
{
    // One command carries all three values, so they are confirmed together or restored together.
    handLightsOn(lights);
    control_->aimerChangeConfig(conclude(
        std::move(completion),
        [this] {
            adoptLights(
                {params_.param_tqAimerIntensity, params_.param_tqAimerModulation, params_.param_tqAimerIllumination});
        },
        [this] { handLightsOn(lights_); }));
}

void AimerAccessory::changeTimeout(int seconds, Completion completion)
{
    params_.param_tqAimerTimeout = seconds;
    control_->aimerChangeTimeout(conclude(
        std::move(completion),
        [this, seconds] {
            adoptTimeout(seconds);
            // adoptTimeout does not write to the cache, so this entry needs its own line.
            cacheInt(seconds, kCacheTimeout);
        },
        [this] { adoptTimeout(settings_.integer(kSettingScanTimeout)); }));
}

void AimerAccessory::enableAimerLight(bool on, Completion completion)
{
    control_->aimerEnableAimerLight(
        on, conclude(std::move(completion), [this, on] { settings_.set(kSettingAimerLight, on ? 1 : 0); }));
}

void AimerAccessory::enableIllumination(std::string argument, Completion completion)
{
    // Must be evaluated before the argument is moved into the lambda below.
    const bool on = isArgumentON(argument);
    const auto adopt = [this, argument = std::move(argument)] {
        // The setting follows even during a scan, while the parameters and the cache then keep
        // their earlier state.
        settings_.set(kSettingInternalLight, argument);
        // During a scan, the change is for that scan only.
        if (!handler_.isScannerAttached()) {
            adoptIllumination(argument);
            cacheString(argument, kCacheIlluminationState);
        }
    };
    control_->aimerEnableAimerIllumination(on, conclude(std::move(completion), adopt));
}

void AimerAccessory::readLights(Completion completion)
{
    control_->aimerGetConfig(
        callbacks_.guard([this, completion = std::move(completion)](const kr7::ConfigResult& read) {
            if (read.succeeded()) {
                adoptLights(lightsOf(read.config));
                // Reaches the setting and the parameter, but not the cached time-out.
                adoptTimeout(read.config.timeout);
            }
            completion(read.succeeded());
        }));
}

void AimerAccessory::readIdentity(Completion completion)
{
    control_->aimerGetIdentity(
        callbacks_.guard([this, completion = std::move(completion)](const kr7::IdModelResult& read) {
            if (read.succeeded()) {
                params_.param_tqAimerFWVersion = read.firmware;
                // Cached before the completion runs, because completeConfiguration takes the
                // firmware from the cache and not from this result.
                cacheInt(read.firmware, kCacheFirmware);
                cacheInt(read.model, kCacheModel);
                cacheString(read.id, kCacheSerialNumber);
                cacheString(read.name, kCacheName);
            }
            completion(read.succeeded());
        }));
}

void AimerAccessory::clearAimerCache()
{
    lights_ = {};
    // Without the connection entry, loadFromCache fails and the next connect reads the
    // configuration from the accessory. The identity entries stay, so they can still spare that
    // connect a query.
    for (const std::string_view key : {kCacheAimerIntensity, kCacheModulation, kCacheIllumination, kCacheConnection})
        UserDefaults::standard().remove(key);
}

void AimerAccessory::getAimerCache(Completion completion)
{
    control_->aimerGetConfig(
        callbacks_.guard([this, completion = std::move(completion)](const kr7::ConfigResult& read) {
            if (read.succeeded())
                adoptConfiguration(read);
            else
                aimerHistory().presentSinceResume = false;
            completion(read.succeeded());
        }));
}

} // namespace skaldo
