#include "reader/session/reply_feed.h"

#include "platform/log.h"
#include "reader/decimal.h"
#include "reader/session/session.h"

#include <algorithm>

namespace skaldo {
namespace {

std::size_t announcedTailSize(const QSKMessage& message)
{
    const auto size = message.payLoad ? wholeInteger(*message.payLoad) : std::nullopt;
    return static_cast<std::size_t>(std::max(size.value_or(0), 0));
}

} // namespace

void ReplyFeed::didConnectToSystem()
{
    if (const auto session = session_.lock())
        session->didConnectToSystem();
}

void ReplyFeed::didDisconnectWithError(const std::optional<Error>& error)
{
    if (const auto session = session_.lock())
        session->didDisconnectWithError(error);
}

void ReplyFeed::didReadData(std::span<const std::uint8_t> chunk)
{
    if (const auto session = session_.lock())
        parser_.setEncoding(session->encoding());
    processIncomingData(chunk);
    if (const auto session = session_.lock())
        session->didHearFromReader();
}

void ReplyFeed::processIncomingData(std::span<const std::uint8_t> chunk)
{
    if (chunk.empty())
        logMessage("Error reading data buffer");

    while (!chunk.empty()) {
        if (parser_.state() == QSKParser::State::Tail) {
            chunk = chunk.subspan(feedTail(chunk));
        } else {
            feedByte(chunk.front());
            chunk = chunk.subspan(1);
        }
    }
}

void ReplyFeed::feedByte(std::uint8_t byte)
{
    const auto state = parser_.parseByte(byte);
    if (state != QSKParser::State::Error && state != QSKParser::State::LineComplete)
        return;
    const auto session = session_.lock();
    if (!session)
        return;

    if (state == QSKParser::State::Error)
        session->reportOffProtocolByte(byte);
    else
        didEndLine(*session);
}

void ReplyFeed::didEndLine(Session& session)
{
    const QSKMessage& message = parser_.lastQSKMessage();
    const std::size_t tailSize = session.expectsTail(message) ? announcedTailSize(message) : 0;
    parser_.setExpectedBinaryDataSize(tailSize);
    if (tailSize > 0)
        session.reportProgress(tailSize, 0);
    else
        session.route(parser_.takeMessage());
}

std::size_t ReplyFeed::feedTail(std::span<const std::uint8_t> bytes)
{
    const std::size_t missing = parser_.binaryDataLeft();
    logMessage("Processing binary data chunk. Data left: {}", missing);
    if (bytes.size() < missing) {
        logMessage("We have less bytes than we need, storing {} bytes.", bytes.size());
        parser_.storeBinaryDataBytes(bytes);
        return bytes.size();
    }

    logMessage("We have more bytes than we need, storing {} bytes.", missing);
    parser_.storeBinaryDataBytes(bytes.first(missing));
    QSKMessage message = parser_.takeMessage();
    if (const auto session = session_.lock())
        session->reportProgress(message.binaryData.size(), message.binaryData.size());
    if (const auto session = session_.lock())
        session->route(std::move(message));
    return missing;
}

} // namespace skaldo
