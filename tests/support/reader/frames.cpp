#include "support/reader/frames.h"

#include "platform/base64.h"

#include <fmt/format.h>

namespace skaldo::test {

std::string replyFrame(int commandId, int status, std::string_view payload)
{
    return fmt::format("||0:{}[{}]{}\r\n", commandId, status, payload);
}

std::string binaryReplyFrame(int commandId, std::string_view tail)
{
    return replyFrame(commandId, 0, std::to_string(tail.size())).append(tail);
}

std::string resultFrame(int resultId, int status, std::string_view payload)
{
    return fmt::format("||::{}[{}]{}\r\n", resultId, status, payload);
}

std::string binaryResultFrame(int resultId, int status, std::string_view tail)
{
    return resultFrame(resultId, status, std::to_string(tail.size())).append(tail);
}

std::string resultXml(int resultId, std::string_view data, std::string_view symbology)
{
    return fmt::format(R"(<?xml version="1.0"?>
<result id="{0}" image_id="{0}" version="1">
<general>
<status>GOOD READ</status>
<full_string encoding="base64">{1}</full_string>
<symbology>{2}</symbology>
</general>
</result>)",
                       resultId, encodeBase64(data), symbology);
}

std::string resultSvg(int resultId)
{
    return fmt::format(R"(<svg id="{0}"><g id="{0}"><polygon points="0,0 9,0 9,9"/></g></svg>)", resultId);
}

std::string readFrames(int resultId, std::string_view text)
{
    return resultFrame(resultId, 1, text) + binaryResultFrame(resultId, 3, resultXml(resultId, text));
}

} // namespace skaldo::test
