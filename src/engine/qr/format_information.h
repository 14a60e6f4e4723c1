#pragma once

#include "engine/qr/version.h"

#include <array>
#include <cstdint>
#include <optional>

namespace skaldo::qr {

constexpr int kFormatBits = 15;

struct FormatInformation {
    ErrorCorrectionLevel level = ErrorCorrectionLevel::L;
    /** 0 to 7, in QR's numbering for Micro QR too. */
    int dataMask = 0;
    /** Only Micro QR states its size here. */
    std::optional<Version> microVersion;
};

/**
 * Decodes the two copies of the format information; Micro QR gives its one copy twice. Corrects up to three wrong
 * bits, and also accepts words that were written without their mask.
 */
std::optional<FormatInformation> FormatInformation_decodeFormatInformation(std::uint32_t word1, std::uint32_t word2,
                                                                           bool micro);

struct MicroFormatGuess {
    FormatInformation format;
    /** The index of the word. */
    int orientation = 0;
    bool mirrored = false;
};

/** The format word of a Micro QR symbol, read as if each corner of its finder in turn were the top left one. */
using CornerFormatWords = std::array<std::uint32_t, 4>;

/** Of the words read at the four corners of a finder, the one that, forwards or backwards, is the best format word. */
std::optional<MicroFormatGuess> FormatInformation_getProvFormatInformation_MicroQR(const CornerFormatWords& words);

/** Where a Micro QR symbol has the bit of its format word with this index; 0 is the most significant. */
constexpr PointI microFormatModule(int index)
{
    constexpr int kLine = kFinderSize + 1;
    return index < kLine ? PointI{index + 1, kLine} : PointI{kLine, kFormatBits - index};
}

} // namespace skaldo::qr
