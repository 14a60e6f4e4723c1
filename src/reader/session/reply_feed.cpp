#include "reader/session/reply_feed.h"

#include "platform/log.h"
#include "reader/decimal.h"
#include "reader/session/session.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <new>

namespace skaldo {
namespace {

std::size_t announcedTailSize(const QSKMessage& message)
{
    const auto size = message.payLoad ? wholeInteger(*message.payLoad) : std::nullopt;
    return static_cast<std::size_t>(std::max(size.value_or(0), 0));
}

} // namespace

template <typename Step>
bool ReplyFeed::takeIn(Step step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        refuse("There is no memory left for a frame from the reader.");
        return false;
    }
}

void ReplyFeed::didConnectToSystem()
{
    if (const auto session = session_.lock())
        session->didConnectToSystem();
}

void ReplyFeed::didDisconnectWithError(const std::optional<Error>& error)
{
    processIncomingData();
    if (const auto session = session_.lock())
        session->didDisconnectWithError(error);
}

void ReplyFeed::didReadData(std::span<const std::uint8_t> chunk)
{
    if (const auto session = session_.lock()) {
        parser_.setEncoding(session->encoding());
        maxFrameSize_ = session->maxFrameSize();
    }
    if (chunk.empty())
        logMessage("Error reading data buffer");
    if (!hasRefused_ && takeIn([&] { incoming_.insert(incoming_.end(), chunk.begin(), chunk.end()); }))
        processIncomingData();
    if (const auto session = session_.lock())
        session->didHearFromReader();
}

void ReplyFeed::processIncomingData()
{
    while (!hasRefused_ && takenCount_ < incoming_.size()) {
        try {
            if (parser_.state() == QSKParser::State::Tail)
                feedTail();
            else
                feedByte(incoming_[takenCount_++]);
        } catch (const std::exception& failure) {
            // The frames that follow have no part in a callback's failure.
            logMessage("Handling a frame failed: {}", failure.what());
        }
    }
    incoming_.clear();
    takenCount_ = 0;
}

void ReplyFeed::feedByte(std::uint8_t byte)
{
    auto state = QSKParser::State::Error;
    if (!takeIn([&] { state = parser_.parseByte(byte); }) || !fits(parser_.frameSize()))
        return;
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
    if (!fits(parser_.frameSize() + tailSize))
        return;
    parser_.setExpectedBinaryDataSize(tailSize);
    if (tailSize > 0)
        session.reportProgress(tailSize, 0);
    else
        session.route(parser_.takeMessage());
}

void ReplyFeed::feedTail()
{
    const std::size_t missing = parser_.binaryDataLeft();
    const auto bytes = std::span(incoming_).subspan(takenCount_, std::min(missing, incoming_.size() - takenCount_));
    takenCount_ += bytes.size();
    logMessage("Processing binary data chunk. Data left: {}", missing);
    logMessage("We have {} bytes than we need, storing {} bytes.", bytes.size() < missing ? "less" : "more",
               bytes.size());
    if (!takeIn([&] { parser_.storeBinaryDataBytes(bytes); }) || bytes.size() < missing)
        return;

    QSKMessage message = parser_.takeMessage();
    if (const auto session = session_.lock())
        session->reportProgress(message.binaryData.size(), message.binaryData.size());
    if (const auto session = session_.lock())
        session->route(std::move(message));
}

bool ReplyFeed::fits(std::size_t frameSize)
{
    if (frameSize <= maxFrameSize_)
        return true;
    refuse(fmt::format("A frame from the reader is larger than {} bytes.", maxFrameSize_));
    return false;
}

void ReplyFeed::refuse(std::string reason)
{
    hasRefused_ = true;
    // Lets go of the memory that the frame took, as resetting would not.
    parser_ = QSKParser();
    if (const auto session = session_.lock())
        session->dropConnection(Error::withMessage(kGeneralErrorDomain, kErrorStreamReadOrWrite, std::move(reason)));
}

} // namespace skaldo
