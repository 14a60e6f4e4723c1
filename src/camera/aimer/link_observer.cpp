#include "camera/aimer/link_observer.h"

#include "camera/aimer/link_tables.h"

#include <fmt/core.h>

namespace skaldo::kr7 {
namespace {

constexpr const char* kErrorText = "KR7 Communication Error";

/** False if nobody listens. */
template <typename Listener, typename... Arguments>
bool tell(const Listener& listener, const Arguments&... arguments)
{
    if (listener)
        listener(arguments...);
    return listener != nullptr;
}

void notifyOfModel(const LinkObserver& observer, const ModelResult& result)
{
    const bool failed = !result.succeeded();
    const std::string text = failed ? kErrorText : fmt::format("Model:{} Firmware:{}", result.model, result.firmware);
    if (!tell(observer.CommandCompletedWithModel, text, failed) &&
        !tell(observer.CommandCompletedWithModelAndFirmware, std::to_string(result.model),
              std::to_string(result.firmware), failed))
        tell(observer.CommandCompleted);
}

void notifyOfIdentity(const LinkObserver& observer, const IdModelResult& result)
{
    const bool failed = !result.succeeded();
    bool heard = tell(observer.CommandCompletedWithUniqueId, failed ? kErrorText : result.id, failed);
    if (result.firmware != kUnknown)
        heard |= tell(observer.CommandCompletedWithModel, fmt::format("{}.{}", result.model, result.firmware), failed);
    if (!heard)
        tell(observer.CommandCompleted);
}

void notifyOfConfig(const LinkObserver& observer, const ConfigResult& result)
{
    const AimerConfig& config = result.config;
    std::vector<int> values;
    if (result.succeeded())
        values = {config.aimerIntensity, config.illuminationIntensity + (config.illuminationOn ? kIlluminationOn : 0),
                  config.modulation, config.timeout, result.communicationSpeed};
    tell(observer.CommandCompletedWithConfig, values, !result.succeeded());
    tell(observer.CommandCompleted);
}

} // namespace

void LinkObserver::notifyOfAnswer(CommandCode code, const Outcome& outcome) const
{
    const bool failed = !outcome.completion.succeeded();
    switch (code) {
    case CommandCode::Presence: tell(CommandCompletedWithModel, failed ? "Not Present" : "Present", failed); break;
    case CommandCode::Model: notifyOfModel(*this, outcome.model()); break;
    case CommandCode::UniqueId: notifyOfIdentity(*this, outcome.identity()); break;
    case CommandCode::Config: notifyOfConfig(*this, outcome.config()); break;
    default: break;
    }
}

} // namespace skaldo::kr7
