#pragma once

#include "parsers/iuid/formats.h"
#include "parsers/text/strings.h"

#include <optional>
#include <string>
#include <vector>

namespace skaldo::iuid {

constexpr std::string_view kUnknownIdentifier = "UNKNOWN";

/** An error, whose code is negative and may have a fraction, or a warning. */
struct Finding {
    double code;
    std::string message;
};

/** What is known about one message. */
struct IUIDRecord {
    /** Null when the header has an error. */
    const Format* format = nullptr;
    /** The one of the header included. */
    std::size_t groupSeparatorCount = 0;
    /** Values by identifier. */
    TQStringHash elements;
    /** May be set despite an error. */
    std::string uii;
    std::optional<Finding> error;
    std::vector<Finding> warnings;

    /** Only the first error counts. */
    void fail(double code, std::string_view message)
    {
        constexpr std::size_t kMaxMessageLength = 299;
        if (!error)
            error = Finding{code, std::string(message.substr(0, kMaxMessageLength))};
    }

    void require(bool condition, double code, std::string_view message)
    {
        if (!condition)
            fail(code, message);
    }

    void warn(double code, std::string_view message)
    {
        constexpr std::size_t kMaxWarnings = 50;
        if (warnings.size() < kMaxWarnings)
            warnings.push_back({code, std::string(message)});
    }
};

constexpr double kBadStart = -1;
constexpr double kBadFormatCode = -2;
constexpr double kBadEnterprise = -3;
constexpr double kBadCage = -3.1;
constexpr double kBadDuns = -3.2;
constexpr double kBadDodaac = -3.3;
constexpr double kBadCompanyPrefix = -3.4;
constexpr double kBadPart = -4;
constexpr double kBadSerial = -5;
constexpr double kBadData = -6;
constexpr double kBadLot = -7;
constexpr double kNoGroupSeparator = -8;
constexpr double kNoRecordSeparator = -9;
constexpr double kNoEndOfTransmission = -10;
constexpr double kNoSerial = -11;
constexpr double kNoEnterprise = -12;
constexpr double kNoLot = -14;
constexpr double kDuplicateIdentifier = -15;
constexpr double kTwoUiis = -16;
constexpr double kTwoLots = -17;
constexpr double kTwoSerials = -18;
constexpr double kTwoEnterprises = -19;
constexpr double kPartAndLot = -20;
constexpr double kMissingData = -21;
constexpr double kBadAgency = -22;
constexpr double kNoBlank = -23;

constexpr double kWarnTrailingCharacters = 91;
constexpr double kWarnUnneededData = 92;
constexpr double kWarnUnknownIdentifier = 94;
constexpr double kWarnObsoleteFormat = 95;

} // namespace skaldo::iuid
