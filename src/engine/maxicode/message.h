#pragma once

#include "engine/maxicode/codewords.h"

#include <optional>
#include <string>
#include <string_view>

namespace skaldo::maxicode {

struct Message {
    /** Empty for a symbol that programs the reader. */
    std::string bytes;
    /** Whether the bytes hold a postcode, a country and a class of service. */
    bool carrier = false;

    /** The AIM symbology identifier. */
    std::string_view identifier() const { return carrier ? "]U1" : "]U0"; }
};

/** Corrects and decodes any values. Nothing when the damage is too great or the mode is not one of 2 to 6. */
std::optional<Message> MC_decode(Codewords words);

} // namespace skaldo::maxicode
