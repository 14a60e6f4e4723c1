#pragma once

#include "platform/timer.h"

#include <skaldo/session.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace skaldo {

/** A command that waits for its reply. */
struct QSKCommandInfo {
    bool expectBinaryResponse = false;
    QSKSkaldoSystem::ResponseCallback callback;
    /** Ends with the record, so that it cannot time out a later command of the same id. */
    Timer timeout;
};

/**
 * Hands out command ids and keeps the commands that are not yet answered. Whoever removes a command completes it.
 *
 * Not locked. What is removed is returned, so that callbacks can be run and destroyed outside the caller's lock.
 */
class QSKCommandQueue {
public:
    using Commands = std::map<std::int32_t, std::unique_ptr<QSKCommandInfo>>;

    static constexpr std::int32_t kBaseCommandId = 100;

    explicit QSKCommandQueue(std::int32_t lastCommandId = kBaseCommandId) : commandId_(lastCommandId) {}

    std::int32_t getNextCommandId();
    void resetCommandId() { commandId_ = kBaseCommandId; }

    void setCommandInfo(std::int32_t id, std::unique_ptr<QSKCommandInfo> command);

    /** Both give null when the command is not pending. */
    std::unique_ptr<QSKCommandInfo> removeAnsweredCommand(std::int32_t id);
    std::unique_ptr<QSKCommandInfo> removeTimedOutCommand(std::int32_t id);
    Commands removeAllCommands();

    /** Also true of a command that has timed out: its reply may still come, and must not be taken for frames. */
    bool expectsBinaryResponse(std::int32_t id) const;

private:
    std::int32_t commandId_;
    Commands commands_;
    std::set<std::int32_t> overdueBinaryIds_;
};

} // namespace skaldo
