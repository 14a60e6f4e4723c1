/*
 * Sorts what the session writes into uploads, command lines and leftover data, and passes the
 * commands on in order. Input from both entry points joins one queue, which runWaiting empties as
 * long as no hold is alive. The lines of a write go back to the front of that queue as separate
 * entries, so a hold can take effect between two commands of the same write.
 */
#include "camera_reader/protocol/command_intake.h"

#include "platform/bytes.h"
#include "platform/task_queue.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace skaldo {
namespace {

std::vector<std::string> commandLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find(kLineEnd));
        if (line.starts_with(kFrameStart))
            lines.emplace_back(line);
        // The last line may lack its line end, and the minimum then keeps the removal within the
        // text: for a rest of 3 characters it removes 3, not 5.
        text.remove_prefix(std::min(text.size(), line.size() + kLineEnd.size()));
    }
    return lines;
}

} // namespace

CommandIntake::CommandIntake(TextEncoding encoding, bool oneAtATime, Dispatcher dispatcher)
    : encoding_(encoding), oneAtATime_(oneAtATime), dispatcher_(std::move(dispatcher))
{
}

void CommandIntake::writeData(ByteBuffer bytes)
{
    waiting_.emplace_back(std::move(bytes));
    runWaiting();
}

void CommandIntake::handleCommand(std::string line)
{
    waiting_.emplace_back(std::move(line));
    runWaiting();
}

CommandIntake::Hold CommandIntake::hold()
{
    if (!oneAtATime_)
        return nullptr;
    Hold shared = hold_.lock();
    // The pointer to this owns nothing. It is there to be non-null, and its deleter just schedules
    // the resumption.
    if (!shared) {
        // Resuming in a later turn keeps the next command out of whatever call lets the hold go.
        shared = Hold(
            this, [resume = callbacks_.guard([this] { runWaiting(); })](void*) { TaskQueue::main().async(resume); });
        hold_ = shared;
    }
    return shared;
}

void CommandIntake::expectUpload(UploadKind kind, std::size_t length, UploadHandler handler)
{
    uploads_.insert_or_assign(kind, Upload{length, std::move(handler)});
}

void CommandIntake::claimPendingData(UploadKind kind)
{
    const auto announced = uploads_.find(kind);
    // The check for empty data keeps an announced length of 0 from matching when nothing is
    // pending. On a mismatch both the data and the announcement stay.
    if (announced != uploads_.end() && !pendingData_.empty() && announced->second.length == pendingData_.size())
        uploads_.extract(announced).mapped().handler(std::exchange(pendingData_, {}));
}

void CommandIntake::runWaiting()
{
    // Tested anew for each input, because the command just dispatched may still have its hold.
    while (!waiting_.empty() && hold_.expired()) {
        Input input = std::move(waiting_.front());
        waiting_.pop_front();
        std::visit([this](auto& alternative) { take(alternative); }, input);
    }
}

void CommandIntake::take(ByteBuffer& write)
{
    // An upload may hold anything, command lines included.
    if (takeUpload(write))
        return;

    const auto text = textFromBytes(asChars(write), encoding_);
    if (!text || text->find(kFrameStart) == std::string::npos) {
        pendingData_ = std::move(write);
        return;
    }
    const auto lines = commandLines(*text);
    waiting_.insert(waiting_.begin(), lines.begin(), lines.end());
}

void CommandIntake::take(const std::string& line)
{
    // A line that does not parse is dropped without a reply.
    if (auto command = CameraSKCCParsed::parseSKCC(line))
        dispatcher_(std::move(*command), hold());
}

bool CommandIntake::takeUpload(ByteBuffer& write)
{
    // Length is the sole criterion. If both kinds await the same length, the map's order decides,
    // Image first.
    const auto announced =
        std::ranges::find(uploads_, write.size(), [](const auto& entry) { return entry.second.length; });
    if (announced == uploads_.end())
        return false;

    // Cleared so that a later claim cannot pick up data from before this upload.
    pendingData_ = {};
    // The entry leaves the map before the call, so the handler can announce another upload of its
    // kind.
    uploads_.extract(announced).mapped().handler(std::move(write));
    return true;
}

} // namespace skaldo
