#include "camera/aimer/aimer.h"

#include "camera/aimer/aimer_light.h"
#include "platform/immortal.h"

#include <utility>

namespace skaldo {
namespace {

using kr7::KR7Communication;
using kr7::Outcome;

std::shared_ptr<KR7Communication>& tmpSession()
{
    return immortal<std::shared_ptr<KR7Communication>>();
}

/** Any session but the standing one lasts for one command. */
std::shared_ptr<KR7Communication> sessionOn(const Aimer::Device& device)
{
    if (tmpSession() && (!device || tmpSession()->camera() == device))
        return tmpSession();
    return device ? std::make_shared<KR7Communication>(device) : KR7Communication::open();
}

/** `part` is the member of Outcome that the completion takes. */
template <typename Result, typename Part = decltype(&Outcome::completion)>
Aimer::SendResult send(kr7::KR7CommandFrame frame, const Aimer::Device& device, Aimer::Callback<Result> completion,
                       Part part = &Outcome::completion)
{
    // Asked first, because opening a session would disturb the camera under the command that runs.
    if (kr7::commandInProgress())
        return Aimer::SendResult::Busy;

    std::function<void(const Outcome&)> complete;
    if (completion)
        complete = [completion = std::move(completion), part](const Outcome& outcome) {
            completion(std::invoke(part, outcome));
        };
    return kr7::ExecuteCommand(sessionOn(device), std::move(frame), std::move(complete));
}

} // namespace

Aimer::Device Aimer::StartCommunicationSession()
{
    CloseCommunicationSession();
    tmpSession() = KR7Communication::open();
    return tmpSession() ? tmpSession()->camera() : nullptr;
}

void Aimer::CloseCommunicationSession()
{
    // A command that runs on it keeps it until its end.
    tmpSession().reset();
}

bool Aimer::AimerOnImageBuffer(const VideoFrame& frame)
{
    constexpr float kMeasuredPercent = 20;
    constexpr int kMeasuringStep = 16;
    constexpr float kMinLight = 30; // percent

    return kr7::AimerLight(frame, kMeasuredPercent, kMeasuringStep).getAimerIntensity() > kMinLight;
}

Aimer::SendResult Aimer::AimerOn(const Device& device, Completion completion)
{
    return send(kr7::CommandOn(kr7::fwVersion()), device, std::move(completion));
}

Aimer::SendResult Aimer::AimerOn(bool illumination, const Device& device, Completion completion)
{
    return send(kr7::CommandOnIllumination(kr7::fwVersion(), illumination), device, std::move(completion));
}

Aimer::SendResult Aimer::AimerOff(const Device& device, Completion completion)
{
    return send(kr7::CommandOff(kr7::fwVersion()), device, std::move(completion));
}

Aimer::SendResult Aimer::SetAimerIntensity(int intensity, const Device& device, Completion completion)
{
    return send(kr7::CommandAimerIntensity(intensity), device, std::move(completion));
}

Aimer::SendResult Aimer::SetIlluminationIntensity(int intensity, bool on, const Device& device, Completion completion)
{
    return send(kr7::CommandIlluminationIntensity(intensity, on), device, std::move(completion));
}

Aimer::SendResult Aimer::SetBlinkRate(int modulation, const Device& device, Completion completion)
{
    return send(kr7::CommandModulation(modulation), device, std::move(completion));
}

Aimer::SendResult Aimer::SetTimeout(int seconds, const Device& device, Completion completion)
{
    return send(kr7::CommandDuration(seconds), device, std::move(completion));
}

Aimer::SendResult Aimer::SetCommunicationSpeed(int speed, const Device& device, Completion completion)
{
    return send(kr7::CommandCommunicationSpeed(speed), device, std::move(completion));
}

Aimer::SendResult Aimer::SetConfig(const kr7::AimerConfig& config, const Device& device, Completion completion)
{
    return send(kr7::CommandSetConfig(config), device, std::move(completion));
}

Aimer::SendResult Aimer::GetDeviceIDModel(Callback<kr7::IdModelResult> completion)
{
    return send(kr7::CommandUniqueId(), nullptr, std::move(completion), &Outcome::identity);
}

Aimer::SendResult Aimer::GetDeviceModel(Callback<kr7::ModelResult> completion)
{
    return send(kr7::CommandModel(), nullptr, std::move(completion), &Outcome::model);
}

Aimer::SendResult Aimer::GetDeviceConfig(Callback<kr7::ConfigResult> completion)
{
    return send(kr7::CommandConfig(), nullptr, std::move(completion), &Outcome::config);
}

Aimer::SendResult Aimer::GetDevicePresence(Completion completion)
{
    return send(kr7::CommandPresence(), nullptr, std::move(completion));
}

} // namespace skaldo
