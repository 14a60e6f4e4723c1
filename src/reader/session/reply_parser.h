#pragma once

#include "reader/wire_format.h"

#include <skaldo/text_encoding.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo {

/** One frame from a reader. */
struct QSKMessage {
    enum class Type { None = 0, Command = 1, Response = 2 };
    /** The flag after the semicolon of a command frame. */
    enum class StatusRequest { Absent = 0, NotWanted = 1, Wanted = 2 };

    std::int32_t commandId = kAbsent;
    std::int32_t responseId = kAbsent;
    std::int32_t responseStatusCode = kAbsent;
    Type type = Type::None;
    StatusRequest statusCodeRequestType = StatusRequest::Absent;
    /** None when the bytes are not valid in the parser's encoding. */
    std::optional<std::string> payLoad = std::string();
    std::vector<std::uint8_t> binaryData;
};

/**
 * Turns a reader's bytes into messages, without looking ahead, so that a frame may be cut anywhere.
 *
 * A frame does not say whether a tail follows its line. In the state LineComplete the caller therefore decides, with
 * setExpectedBinaryDataSize. After an Error the next byte may start a frame.
 */
class QSKParser {
public:
    enum class State {
        Idle = 0,
        Error = 1,
        /** Ends a tail that was stored byte by byte; the parser must then be reset. */
        TailComplete = 2,
        MessageComplete = 3,
        FirstBar = 4,
        SecondBar = 5,
        FirstColon = 7,
        CommandId = 8,
        Semicolon = 9,
        Flag = 10,
        CommandPayloadStart = 11,
        Payload = 12,
        CarriageReturn = 14,
        LineComplete = 15,
        SecondColon = 16,
        ResponseId = 17,
        OpeningBracket = 18,
        StatusCode = 19,
        ResponsePayloadStart = 20,
        Tail = 21,
        ChecksumType = 22,
    };

    State parseByte(std::uint8_t byte);
    void reset();

    /** Memory is taken only as the tail arrives. A count of 0 completes the message. */
    void setExpectedBinaryDataSize(std::size_t count);
    /** Takes a stretch of the tail at once. More than binaryDataLeft() bytes is an Error. */
    void storeBinaryDataBytes(std::span<const std::uint8_t> bytes);

    /** Hands over the message and resets the parser. */
    QSKMessage takeMessage();

    void setEncoding(TextEncoding encoding) { encoding_ = encoding; }

    State state() const { return state_; }
    const QSKMessage& lastQSKMessage() const { return message_; }
    std::size_t binaryDataLeft() const { return binaryDataLeft_; }
    /** The bytes of the present frame taken so far, from its first bar on and its tail included. */
    std::size_t frameSize() const { return frameSize_; }
    /** The checksum that was removed from the payload. Nothing checks it. */
    std::uint8_t checksumByteInCommand() const { return checksumByte_; }

private:
    State nextState(char byte);
    State continueNumber(char byte, State state);
    State endNumber(char byte);
    State afterField(char byte, std::string_view complaint);
    bool evalChecksumType();
    bool evalNumber(std::string_view name, std::int32_t& field);
    State storePayloadByte(char byte);
    State endLine();
    State storeBinaryDataByte(char byte);

    State state_ = State::Idle;
    TextEncoding encoding_ = TextEncoding::Ascii;
    QSKMessage message_;
    std::string headerDigits_;
    std::string payload_;
    bool hasChecksum_ = false;
    bool inPayloadEscape_ = false;
    std::uint8_t checksumByte_ = 0;
    std::size_t binaryDataLeft_ = 0;
    std::size_t frameSize_ = 0;
};

} // namespace skaldo
