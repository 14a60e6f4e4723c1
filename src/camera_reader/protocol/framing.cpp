/*
 * Builds the bytes of replies and unsolicited results. Text is encoded, then escaped into the
 * line; a binary payload becomes the tail, and the line gives its length in decimal. In bare mode
 * the payload goes out without status, length or escaping.
 */
#include "camera_reader/protocol/framing.h"

#include "platform/text_encoding.h"
#include "reader/wire_format.h"

#include <fmt/core.h>

namespace skaldo {
namespace {

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::string encodeText(std::string_view text, TextEncoding encoding)
{
    if (auto whole = bytesFromText(text, encoding))
        return std::move(*whole);

    std::string bytes;
    while (!text.empty()) {
        std::size_t length = 1;
        // Gathers a whole UTF-8 character, so that a euro sign that the encoding lacks becomes one
        // question mark and not three.
        while (static_cast<unsigned char>(text[0]) > 0x7F && length < text.size() && isUtf8Continuation(text[length]))
            ++length;
        bytes += bytesFromText(text.substr(0, length), encoding).value_or("?");
        text.remove_prefix(length);
    }
    return bytes;
}

/** What follows the status: the text, or the length of the tail. */
std::string restOfLine(const FrameContent& content, TextEncoding encoding)
{
    return (content.binaryPayload.empty() ? escapePayload(encodeText(content.payload, encoding))
                                          : std::to_string(content.binaryPayload.size()))
        .append(kLineEnd);
}

} // namespace

Frame frameReply(FrameContent content, int commandId, TextEncoding encoding)
{
    const std::string id = commandId >= 0 ? fmt::format(":{}", commandId) : "";
    std::string line = fmt::format("||0{}[{}]{}", id, content.status, restOfLine(content, encoding));
    return {std::move(line), std::move(content.binaryPayload)};
}

Frame frameResult(FrameContent content, int resultId, ResultFraming framing, TextEncoding encoding)
{
    if (framing.mode == ResponseMode::Bare) {
        if (content.binaryPayload.empty())
            return {encodeText(content.payload, encoding).append(kLineEnd), {}};
        return {{}, std::move(content.binaryPayload)};
    }

    const std::string rest = restOfLine(content, encoding);
    std::string header = framing.withResultId ? fmt::format("::{}", resultId) : "";
    // The length counts the rest of the line with its line end, not a binary tail. For 7 such
    // bytes the header is `::12:7` for result 12, and `:::7` without an id.
    if (framing.mode == ResponseMode::StatusAndLength)
        header = fmt::format("{}:{}", framing.withResultId ? header : "::", rest.size());
    return {fmt::format("||{}[{}]{}", header, content.status, rest), std::move(content.binaryPayload)};
}

} // namespace skaldo
