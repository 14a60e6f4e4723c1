/*
 * Frames replies and results and hands their bytes to the session, the line first and the tail as
 * a separate piece.
 */
#include "camera_reader/protocol/frame_writer.h"

namespace skaldo {

void FrameWriter::sendReply(FrameContent content, int commandId) const
{
    send(frameReply(std::move(content), commandId, encoding_));
}

void FrameWriter::sendResult(FrameContent content, int resultId) const
{
    // Read from the settings for each result, so a change applies from the next one on.
    const ResultFraming framing{static_cast<ResponseMode>(settings_.integer(kSettingResponseMode)),
                                settings_.integer(kSettingResponseHeader) > 0};
    send(frameResult(std::move(content), resultId, framing, encoding_));
}

void FrameWriter::send(Frame frame) const
{
    if (!frame.line.empty())
        session_.didReadData({frame.line.begin(), frame.line.end()});
    if (!frame.tail.empty())
        session_.didReadData(std::move(frame.tail));
}

} // namespace skaldo
