#include "reader/session/reply_parser.h"

#include "parsers/text/strings.h"
#include "platform/log.h"
#include "platform/text_encoding.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <utility>

namespace skaldo {
namespace {

using State = QSKParser::State;

// A header number is read as a 32-bit signed integer, so that a longer digit run cannot be one.
constexpr std::size_t kMaxHeaderDigits = std::numeric_limits<std::int32_t>::digits10 + 1;

std::string_view headerNumberName(State state)
{
    switch (state) {
    case State::ChecksumType: return "checksum type";
    case State::CommandId: return "command id";
    case State::ResponseId: return "response id";
    default: return "status code";
    }
}

State invalidCharacter(std::string_view where, char byte)
{
    logMessage("parse error: invalid character {}: 0x{:02x}", where, static_cast<std::uint8_t>(byte));
    return State::Error;
}

State offProtocolByte(char byte, std::string_view whichBar)
{
    const auto code = static_cast<std::uint8_t>(byte);
    if (code >= ' ')
        logMessage("parse error: unexpected byte: {}, ({} | is expected)", byte, whichBar);
    else
        logMessage("parse error: unexpected byte: <0x{:02x}>, ({} | is expected)", code, whichBar);
    return State::Error;
}

} // namespace

State QSKParser::parseByte(std::uint8_t byte)
{
    if (state_ == State::Error || state_ == State::MessageComplete)
        reset();
    ++frameSize_;
    state_ = nextState(static_cast<char>(byte));
    return state_;
}

void QSKParser::reset()
{
    state_ = State::Idle;
    message_ = {};
    headerDigits_.clear();
    payload_.clear();
    hasChecksum_ = false;
    inPayloadEscape_ = false;
    checksumByte_ = 0;
    binaryDataLeft_ = 0;
    frameSize_ = 0;
}

void QSKParser::setExpectedBinaryDataSize(std::size_t count)
{
    binaryDataLeft_ = count;
    message_.binaryData.clear();
    state_ = count > 0 ? State::Tail : State::MessageComplete;
}

void QSKParser::storeBinaryDataBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > binaryDataLeft_) {
        state_ = State::Error;
        return;
    }
    message_.binaryData.insert(message_.binaryData.end(), bytes.begin(), bytes.end());
    binaryDataLeft_ -= bytes.size();
    frameSize_ += bytes.size();
    if (binaryDataLeft_ == 0)
        state_ = State::MessageComplete;
}

QSKMessage QSKParser::takeMessage()
{
    QSKMessage message = std::move(message_);
    reset();
    return message;
}

State QSKParser::nextState(char byte)
{
    switch (state_) {
    case State::Idle: return byte == '|' ? State::FirstBar : offProtocolByte(byte, "first");
    case State::FirstBar: return byte == '|' ? State::SecondBar : offProtocolByte(byte, "second");
    case State::SecondBar:
        if (isDigit(byte))
            return continueNumber(byte, State::ChecksumType);
        return byte == ':' ? State::FirstColon : afterField(byte, "after second bar");
    case State::FirstColon:
        if (isDigit(byte))
            return continueNumber(byte, State::CommandId);
        return byte == ':' ? State::SecondColon : afterField(byte, "after header colon");
    case State::SecondColon:
        return isDigit(byte) ? continueNumber(byte, State::ResponseId) : afterField(byte, "after header colon");
    case State::OpeningBracket:
        return isDigit(byte) ? continueNumber(byte, State::StatusCode)
                             : invalidCharacter("after opening bracket", byte);
    case State::ChecksumType:
    case State::CommandId:
    case State::ResponseId:
    case State::StatusCode: return isDigit(byte) ? continueNumber(byte, state_) : endNumber(byte);
    case State::Semicolon:
        if (byte != '0' && byte != '1')
            return invalidCharacter("after command id", byte);
        message_.statusCodeRequestType =
            byte == '1' ? QSKMessage::StatusRequest::Wanted : QSKMessage::StatusRequest::NotWanted;
        return State::Flag;
    case State::Flag:
        if (byte != '>')
            return invalidCharacter("response mode flag", byte);
        message_.type = QSKMessage::Type::Command;
        return State::CommandPayloadStart;
    case State::CommandPayloadStart:
    case State::ResponsePayloadStart:
    case State::Payload:
    case State::CarriageReturn: return storePayloadByte(byte);
    case State::LineComplete: return state_;
    case State::Tail: return storeBinaryDataByte(byte);
    default:
        logMessage("Default is selected");
        logMessage("parse error: invalid parser state: {}", static_cast<int>(state_));
        return State::Error;
    }
}

State QSKParser::continueNumber(char byte, State state)
{
    if (state != state_)
        headerDigits_.clear();
    headerDigits_ += byte;
    if (headerDigits_.size() <= kMaxHeaderDigits)
        return state;
    // At once, so that a peer cannot make the run grow further.
    logMessage("parse error: invalid {}: {}", headerNumberName(state), headerDigits_);
    return State::Error;
}

State QSKParser::endNumber(char byte)
{
    switch (state_) {
    case State::ChecksumType:
        if (!evalChecksumType())
            return State::Error;
        return byte == ':' ? State::FirstColon : afterField(byte, "after header number");
    case State::CommandId:
        return evalNumber("command id", message_.commandId) ? afterField(byte, "after command id") : State::Error;
    case State::ResponseId:
        return evalNumber("response id", message_.responseId) ? afterField(byte, "after command id") : State::Error;
    default:
        if (!evalNumber("status code", message_.responseStatusCode))
            return State::Error;
        return byte == ']' ? State::ResponsePayloadStart : invalidCharacter("in status code", byte);
    }
}

/** Takes one of the bytes that may follow every field of the header up to the id. */
State QSKParser::afterField(char byte, std::string_view complaint)
{
    switch (byte) {
    case ';': return State::Semicolon;
    case '>': message_.type = QSKMessage::Type::Command; return State::CommandPayloadStart;
    case '[': message_.type = QSKMessage::Type::Response; return State::OpeningBracket;
    default: return invalidCharacter(complaint, byte);
    }
}

bool QSKParser::evalChecksumType()
{
    hasChecksum_ = headerDigits_ == "1";
    if (hasChecksum_ || headerDigits_ == "0")
        return true;
    logMessage("parse error: invalid checksum type: {}", headerDigits_);
    return false;
}

bool QSKParser::evalNumber(std::string_view name, std::int32_t& field)
{
    const auto result = std::from_chars(headerDigits_.data(), headerDigits_.data() + headerDigits_.size(), field);
    if (result.ec == std::errc() && (field != 0 || headerDigits_ == "0"))
        return true;
    logMessage("parse error: invalid {}: {}", name, headerDigits_);
    return false;
}

State QSKParser::storePayloadByte(char byte)
{
    const bool afterCarriageReturn = state_ == State::CarriageReturn;
    const bool escaped = std::exchange(inPayloadEscape_, false);

    // The end of the line cannot be escaped.
    if (byte == (afterCarriageReturn ? '\n' : '\r')) {
        if (escaped)
            payload_ += '\\';
        return afterCarriageReturn ? endLine() : State::CarriageReturn;
    }

    if (!escaped && byte == '\\') {
        inPayloadEscape_ = true;
    } else if (!escaped) {
        payload_ += byte;
    } else if (const auto meant = unescapedByte(byte)) {
        payload_ += *meant;
    } else {
        logMessage("SKCC parser invalid escaped character: {0}, accepted as '\\{0}'", byte);
        payload_ += {'\\', byte};
    }
    return afterCarriageReturn ? State::CarriageReturn : State::Payload;
}

State QSKParser::endLine()
{
    if (hasChecksum_) {
        if (payload_.empty()) {
            logMessage("parse error: missing checksum byte");
            return State::Error;
        }
        checksumByte_ = static_cast<std::uint8_t>(payload_.back());
        payload_.pop_back();
    }
    message_.payLoad = textFromBytes(payload_, encoding_);
    payload_.clear();
    return State::LineComplete;
}

State QSKParser::storeBinaryDataByte(char byte)
{
    message_.binaryData.push_back(static_cast<std::uint8_t>(byte));
    return --binaryDataLeft_ == 0 ? State::TailComplete : State::Tail;
}

} // namespace skaldo
