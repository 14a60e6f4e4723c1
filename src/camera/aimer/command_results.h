#pragma once

#include "camera/aimer/answer_decoder.h"

#include <optional>
#include <string>

namespace skaldo::kr7 {

enum class CommandStatus {
    /** Also of every command that the accessory does not answer: the link cannot tell whether it was seen. */
    Done = 0,
    Unreadable = -4,
    Unacknowledged = -5,
};

struct CommandCompletedResult {
    CommandStatus status = CommandStatus::Done;
    int retries = 0;
    /** Since the last sending began. */
    int elapsedMilliseconds = 0;

    bool succeeded() const { return status == CommandStatus::Done; }
};

/** Stands for what an answer did not tell. */
inline constexpr int kUnknown = -1;

struct ConfigResult : CommandCompletedResult {
    AimerConfig config{kUnknown, kUnknown, false, kUnknown, kUnknown};
    int communicationSpeed = kUnknown;
};

struct ModelResult : CommandCompletedResult {
    int model = kUnknown;
    int firmware = kUnknown;
    std::string name;
};

struct IdModelResult : ModelResult {
    /** The serial number, such as AB0412CD000731. */
    std::string id;
};

/** How a command ended. */
struct Outcome {
    CommandCompletedResult completion;
    /** Empty unless an answer was read. */
    KR7ResponseFrame answer;

    // Each is for the outcome of its own request.
    ConfigResult config() const;
    ModelResult model() const;
    IdModelResult identity() const;
};

} // namespace skaldo::kr7
