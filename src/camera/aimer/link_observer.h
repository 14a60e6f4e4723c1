#pragma once

#include "camera/aimer/command_results.h"

#include <functional>
#include <string>
#include <vector>

namespace skaldo::kr7 {

/** What a diagnostic screen hears of a session's commands. Each function may be empty. */
struct LinkObserver {
    std::function<void()> CommandCompleted;
    std::function<void(const std::string& text, bool failed)> CommandCompletedWithModel;
    /** Used for the model request if there is no CommandCompletedWithModel. */
    std::function<void(const std::string& model, const std::string& firmware, bool failed)>
        CommandCompletedWithModelAndFirmware;
    /** Aimer intensity, illumination value, modulation, time-out and speed; none after a failure. */
    std::function<void(const std::vector<int>& values, bool failed)> CommandCompletedWithConfig;
    std::function<void(const std::string& serialNumber, bool failed)> CommandCompletedWithUniqueId;
    std::function<void(bool lit)> ValidationBitCompleted;

    void notifyOfAnswer(CommandCode code, const Outcome& outcome) const;
};

} // namespace skaldo::kr7
