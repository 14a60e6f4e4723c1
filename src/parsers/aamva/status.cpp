#include "parsers/aamva/status.h"

#include <fmt/format.h>

namespace skaldo::aamva {
namespace {

constexpr std::size_t kMaxWarnings = 35;
constexpr std::size_t kMaxDetailsLength = 300;

// Both are indexed by the code's magnitude. Codes that this parser never gives keep their places.
constexpr std::string_view kErrorNames[] = {
    "NO ERROR",
    "LENGTH TOO SHORT",
    "INVALID HEADER",
    "INVALID STRUCTURE",
    "CANT CAST STRING TO INTEGER",
    "CANT ALLOCATE MEMORY",
    "VERSION 0 NOT SUPPORTED",
    "INVALID DATA",
    "MAX SUBFILES EXCEEDED",
    "MAX WARNINGS EXCEEDED",
};

constexpr std::string_view kWarningNames[] = {
    "NO WARNING",
    "INVALID SUBFILE LENGTH",
    "MISSING MANDATORY ELEMENTS",
    "HIGHER DATA ELEMENTS COUNT",
    "INVALID DATA TYPE",
    "NO DATA IN MANDATORY ELEMENT",
    "SHORTER DATA ELEMENT LENGTH",
    "LONGER DATA ELEMENT LENGTH",
    "EXTRA DATA BEFORE FIELD",
    "USING CUSTOM HEADER",
    "INACCURATE SUBFILE OFFSET",
    "INACCURATE SUBFILE LENGTH",
    "INCORRECT ORDER OF SUBFILES",
    "MISSING SUBFILES",
    "NO MORE INPUT DATA",
};

} // namespace

std::string_view nameOf(ErrorCode code)
{
    return kErrorNames[-static_cast<int>(code)];
}

std::string_view nameOf(WarningCode code)
{
    return kWarningNames[static_cast<int>(code)];
}

bool ParseStatus::fail(ErrorCode code, std::string_view details)
{
    error_ = ParseError{code, std::string(details.substr(0, kMaxDetailsLength))};
    return false;
}

std::size_t ParseStatus::warn(WarningCode code, std::string_view details)
{
    const std::size_t index = warnings_.size();
    if (index < kMaxWarnings)
        warnings_.push_back({code, std::string(details.substr(0, kMaxDetailsLength))});
    else
        fail(ErrorCode::MaxWarningsExceeded, fmt::format("The parser found more than {} warnings.", kMaxWarnings));
    return index;
}

} // namespace skaldo::aamva
