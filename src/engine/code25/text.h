#pragma once

#include "engine/settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace skaldo::code25 {

constexpr std::size_t kItf14Length = 14;

/** In an interleaved read, goes before the digit of the bars where the spaces are all narrow, as in IATA 2 of 5. */
constexpr char kNoDigit = ':';

struct Text {
    TQResultType type;
    std::string bytes;
};

bool C25_checkITF14(std::string_view digits);

/** What the digits that were read as one variant are to be reported as, if the settings admit them. */
std::optional<Text> C25_decode(Text read, const EngineSettings& settings);

} // namespace skaldo::code25
