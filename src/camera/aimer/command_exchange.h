#pragma once

#include "camera/aimer/command_results.h"
#include "camera/aimer/kr7_communication.h"

#include <functional>
#include <memory>

// One command runs at a time in the process. Main thread only.
namespace skaldo::kr7 {

/** Only a command that has started calls its completion. */
enum class SendResult { Started = 0, Busy = -1, NoSession = -2 };

bool commandInProgress();

/**
 * Sends the frame, reads its answer if it has one, and sends it again up to three times while that fails. The session
 * is kept until then, and captures for as long as an answer is awaited. The completion comes in a later turn of the
 * main queue, once the accessory is ready for the next command; without one there is no pause and no second try.
 */
[[nodiscard]] SendResult ExecuteCommand(std::shared_ptr<KR7Communication> session, KR7CommandFrame frame,
                                        std::function<void(const Outcome&)> completion);

} // namespace skaldo::kr7
