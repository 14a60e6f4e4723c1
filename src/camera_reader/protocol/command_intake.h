#pragma once

#include "camera_reader/callback_scope.h"
#include "camera_reader/protocol/command_line.h"
#include "camera_reader/protocol/framing.h"

#include <skaldo/text_encoding.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace skaldo {

enum class UploadKind { Image, FormatScript };

/**
 * Turns the session's writes into commands and uploads, in order. Neither is joined from several writes.
 * Main queue only.
 */
class CommandIntake {
public:
    /** Keeps further commands waiting until its last copy is gone, if they run one at a time. */
    using Hold = std::shared_ptr<void>;
    /** Keeps the hold until the command is answered. */
    using Dispatcher = std::function<void(CameraSKCCParsed command, Hold hold)>;
    using UploadHandler = std::function<void(ByteBuffer bytes)>;

    CommandIntake(TextEncoding encoding, bool oneAtATime, Dispatcher dispatcher);

    void writeData(ByteBuffer bytes);
    /** Takes a line without its CR LF. */
    void handleCommand(std::string line);

    /** Null unless commands run one at a time. */
    [[nodiscard]] Hold hold();

    /** The next write of just this length is the upload. Replaces an earlier announcement of the kind. */
    void expectUpload(UploadKind kind, std::size_t length, UploadHandler handler);
    /** Takes the last write that was neither commands nor an upload, if it has the length that is now announced. */
    void claimPendingData(UploadKind kind);

private:
    struct Upload {
        std::size_t length;
        UploadHandler handler;
    };
    /** A write is sorted only in its turn, when the command before it has been able to announce it. */
    using Input = std::variant<ByteBuffer, std::string>;

    void runWaiting();
    void take(ByteBuffer& write);
    void take(const std::string& line);
    bool takeUpload(ByteBuffer& write);

    const TextEncoding encoding_;
    const bool oneAtATime_;
    const Dispatcher dispatcher_;
    std::deque<Input> waiting_;
    std::weak_ptr<void> hold_;
    std::map<UploadKind, Upload> uploads_;
    ByteBuffer pendingData_;
    CallbackScope callbacks_;
};

} // namespace skaldo
