#pragma once

#include "camera/aimer/command_exchange.h"

#include <functional>
#include <memory>

namespace skaldo {

/**
 * The KR-7 accessory, as the rest of the library sees it. Main thread only.
 *
 * A command goes out on the torch of the given device, or of the default camera for null. One runs at a time, and its
 * completion may be empty; see kr7::ExecuteCommand().
 */
class Aimer {
public:
    using Device = std::shared_ptr<CameraDevice>;
    using SendResult = kr7::SendResult;
    template <typename Result>
    using Callback = std::function<void(const Result&)>;
    using Completion = Callback<kr7::CommandCompletedResult>;

    Aimer() = delete;

    /** Keeps the default camera running between commands. Gives it, or null if it cannot be opened. */
    static Device StartCommunicationSession();
    static void CloseCommunicationSession();

    /** Whether the middle of the frame shows the aimer's light. */
    static bool AimerOnImageBuffer(const VideoFrame& frame);

    static SendResult AimerOn(const Device& device, Completion completion);
    static SendResult AimerOn(bool illumination, const Device& device, Completion completion);
    static SendResult AimerOff(const Device& device, Completion completion);

    static SendResult SetAimerIntensity(int intensity, const Device& device, Completion completion);
    static SendResult SetIlluminationIntensity(int intensity, bool on, const Device& device, Completion completion);
    static SendResult SetBlinkRate(int modulation, const Device& device, Completion completion);
    static SendResult SetTimeout(int seconds, const Device& device, Completion completion);
    static SendResult SetCommunicationSpeed(int speed, const Device& device, Completion completion);
    static SendResult SetConfig(const kr7::AimerConfig& config, const Device& device, Completion completion);

    static SendResult GetDeviceIDModel(Callback<kr7::IdModelResult> completion);
    static SendResult GetDeviceModel(Callback<kr7::ModelResult> completion);
    static SendResult GetDeviceConfig(Callback<kr7::ConfigResult> completion);
    static SendResult GetDevicePresence(Completion completion);
};

} // namespace skaldo
