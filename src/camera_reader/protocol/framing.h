#pragma once

#include <skaldo/text_encoding.h>

#include <cstdint>
#include <string>
#include <vector>

namespace skaldo {

using ByteBuffer = std::vector<std::uint8_t>;

/** What a reply or an unsolicited result says. With a binary payload, the text is not sent. */
struct FrameContent {
    int status = 0;
    std::string payload;
    ByteBuffer binaryPayload;
};

/** The values of COM.SKCC-RESPONSE: what goes in front of an unsolicited result. */
enum class ResponseMode {
    Bare = 0,
    Status = 1,
    StatusAndLength = 2,
};

struct ResultFraming {
    ResponseMode mode = ResponseMode::Status;
    bool withResultId = true;
};

/** The line of a frame, and the tail that follows it. Either may be empty. */
struct Frame {
    std::string line;
    ByteBuffer tail;
};

// A character that the encoding lacks goes out as a question mark.

Frame frameReply(FrameContent content, int commandId, TextEncoding encoding);
Frame frameResult(FrameContent content, int resultId, ResultFraming framing, TextEncoding encoding);

} // namespace skaldo
