#pragma once

#include "engine/bits/bit_reader.h"
#include "engine/qr/version.h"

#include <optional>
#include <string>

namespace skaldo::qr {

struct DecodedText {
    /** In the symbol's own character set: Kanji is Shift JIS, and an ECI changes nothing. */
    std::string bytes;
    bool gs1 = false;
    /** Never set for Micro QR. */
    bool kanji = false;
};

/** Parses the corrected data bits of a symbol, which may be any bits at all. */
std::optional<DecodedText> decodeBitStream(const BitArray& bits, Version version);

} // namespace skaldo::qr
