#pragma once

#include "parsers/isbt128/data_structures.h"
#include "parsers/text/strings.h"

#include <string_view>
#include <vector>

namespace skaldo::isbt128 {

enum class ErrorCode {
    None = 0,
    WrongIdentifier = -1,
    WrongCoding = -2,
    FieldTooLong = -3,
    FieldTooShort = -4,
    TooFewStructures = -5,
    TooManyStructures = -6,
    WrongOrder = -7,
};

struct Structure {
    const IsbtDataIdentifier* kind;
    /** Points into the message's data. */
    std::string_view content;
};

struct Message {
    /** In the order of the data. An identifier may occur more than once. */
    std::vector<Structure> structures;
    TQStringArray errors;
    /** That of the last error. */
    ErrorCode errorCode = ErrorCode::None;
};

/** Cuts a message into its data structures, and checks their coding, their lengths and their order. */
Message IsbtParse(std::string_view data);

/** For debugging: writes each structure's identifier and content to standard output. */
void stampaj(const Message& message);

} // namespace skaldo::isbt128
