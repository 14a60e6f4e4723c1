/*
 * Decides the type and text that a run of 2 of 5 digits is reported with, or refuses it.
 * C25_decode settles the type before it drops the check digit, since the ITF-14 test needs all 14
 * digits.
 */
#include "engine/code25/text.h"

#include "engine/checks/check_digit.h"

namespace skaldo::code25 {

bool C25_checkITF14(std::string_view digits)
{
    return digits.size() == kItf14Length && digits.find(kNoDigit) == std::string_view::npos &&
           endsInGs1CheckDigit(digits);
}

std::optional<Text> C25_decode(Text read, const EngineSettings& settings)
{
    const std::size_t length = read.bytes.size();
    // Either every pair has a filler or none has: ":1:2" has 2 in 4 and becomes "12", while ":123"
    // is refused.
    if (const std::size_t fillers = std::erase(read.bytes, kNoDigit); fillers > 0) {
        if (2 * fillers != length)
            return std::nullopt;
        read.type = kTypeCode25Iata;
    }
    if (read.bytes.size() < settings.CODE25_PARAM_MIN_LENGTH)
        return std::nullopt;

    if ((settings.g_c25Config & kSubcodeCode25Itf14) && C25_checkITF14(read.bytes))
        read.type = kTypeItf14;
    if (read.type == kTypeCode25Interleaved && !(settings.g_c25Config & kSubcodeCode25Interleaved))
        return std::nullopt;

    if (settings.CODE25_flags & kCode25FlagCheckDigit) {
        if (!endsInGs1CheckDigit(read.bytes))
            return std::nullopt;
        read.bytes.pop_back();
    }
    return read.bytes.empty() ? std::nullopt : std::optional(read);
}

} // namespace skaldo::code25
