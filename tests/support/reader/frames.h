/** What a reader sends, written without the library's help. Payloads go out as they are given. */
#pragma once

#include <string>
#include <string_view>

namespace skaldo::test {

std::string replyFrame(int commandId, int status = 0, std::string_view payload = {});
std::string binaryReplyFrame(int commandId, std::string_view tail);

std::string resultFrame(int resultId, int status, std::string_view payload);
std::string binaryResultFrame(int resultId, int status, std::string_view tail);

/** The result document of one good read, whose image has the same id. */
std::string resultXml(int resultId, std::string_view data, std::string_view symbology = "QR");
std::string resultSvg(int resultId);

/** A read as a reader sends it by default: the read string and the result document. */
std::string readFrames(int resultId, std::string_view text);

} // namespace skaldo::test
