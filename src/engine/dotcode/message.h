#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace skaldo::dotcode {

struct Message {
    std::string bytes;
    bool gs1 = false;

    /** The AIM symbology identifier. */
    std::string identifier() const { return gs1 ? "]J1" : "]J0"; }
};

/** Takes any values. Nothing when they break the encodation rules or hold no data. */
std::optional<Message> DC_decode(std::span<const std::uint8_t> codewords);

} // namespace skaldo::dotcode
