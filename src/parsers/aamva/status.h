#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo::aamva {

enum class ErrorCode {
    None = 0,
    LengthTooShort = -1,
    InvalidHeader = -2,
    InvalidStructure = -3,
    VersionZero = -6,
    MaxSubfilesExceeded = -8,
    MaxWarningsExceeded = -9,
};

enum class WarningCode {
    MissingMandatoryElements = 2,
    InvalidDataType = 4,
    NoData = 5,
    ShorterLength = 6,
    LongerLength = 7,
    ExtraDataBeforeField = 8,
    UsingCustomHeader = 9,
    InaccurateSubfileOffset = 10,
    InaccurateSubfileLength = 11,
    IncorrectSubfileOrder = 12,
    MissingSubfiles = 13,
};

std::string_view nameOf(ErrorCode code);
std::string_view nameOf(WarningCode code);

struct ParseError {
    ErrorCode code;
    std::string details;
};

struct ParseWarning {
    WarningCode code;
    std::string details;
};

/** The deviations found in one card. */
class ParseStatus {
public:
    const std::optional<ParseError>& error() const { return error_; }
    const std::vector<ParseWarning>& warnings() const { return warnings_; }

    /** Always false, so that a check can end with `return status.fail(...)`. */
    bool fail(ErrorCode code, std::string_view details);

    /** Gives the warning's index in warnings(). One warning too many is not kept, and fails the card. */
    std::size_t warn(WarningCode code, std::string_view details);

private:
    std::optional<ParseError> error_;
    std::vector<ParseWarning> warnings_;
};

} // namespace skaldo::aamva
