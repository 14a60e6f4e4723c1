#pragma once

#include "engine/bits/bit_matrix.h"
#include "engine/geometry/point.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace skaldo::qr {

/** M1, which only detects errors, counts as L. */
enum class ErrorCorrectionLevel { L, M, Q, H };
constexpr int kLevelCount = 4;

constexpr int kMaxVersion = 40;
constexpr int kVersionM1 = 41;
constexpr int kVersionM2 = 42;
constexpr int kVersionM3 = 43;
constexpr int kVersionM4 = 44;

/** Modules across a finder pattern. */
constexpr int kFinderSize = 7;

/** A symbol size: 1 to 40 for QR, and 41 to 44 for the Micro QR sizes M1 to M4. */
struct Version {
    int number = 1;

    constexpr bool isMicro() const { return number >= kVersionM1; }
    /** Whether the symbol states its version in two blocks of modules. */
    constexpr bool hasVersionInformation() const { return number >= 7 && !isMicro(); }
    /** Modules across. */
    constexpr int dimension() const { return isMicro() ? 11 + 2 * (number - kVersionM1) : 17 + 4 * number; }

    /** The rows, and the columns, on which alignment patterns are centred. */
    std::vector<int> alignmentCenters() const;
    int totalCodewords() const;

    friend constexpr bool operator==(Version, Version) = default;
};

/** How the codewords divide into blocks: as evenly as they can, the shorter blocks first. */
struct ECBlocks {
    int checkCount = 0; /**< of each block */
    int blockCount = 0;

    constexpr int totalECCodewords() const { return checkCount * blockCount; }
};

/** Nothing when no symbol has that many modules across. */
std::optional<Version> Version_getProvisionalVersionForDimension(int dimension);

/** No blocks for a level that a Micro QR size lacks. */
ECBlocks Version_getECBlocksForLevel(Version version, ErrorCorrectionLevel level);

/** Corrects up to three wrong bits of the eighteen. */
std::optional<Version> Version_decodeVersionInformation(std::uint32_t word);

/**
 * The version that a symbol of about this size states, if it is within the tolerance: the top right block's, or else
 * the bottom left one's. isDark answers for a module's column and row.
 */
template <typename IsDark>
std::optional<Version> readVersionInformation(Version expected, int tolerance, IsDark isDark)
{
    constexpr int kBits = 18;
    constexpr int kBlockWidth = 3;

    const int first = expected.dimension() - kFinderSize - 1 - kBlockWidth;
    for (const bool topRight : {true, false}) {
        std::uint32_t word = 0;
        for (int bit = 0; bit < kBits; ++bit) {
            const PointI p{first + bit % kBlockWidth, bit / kBlockWidth};
            word |= static_cast<std::uint32_t>(isDark(topRight ? p : PointI{p.y, p.x})) << bit;
        }
        const auto stated = Version_decodeVersionInformation(word);
        if (stated && std::abs(stated->number - expected.number) <= tolerance)
            return stated;
    }
    return std::nullopt;
}

/** Marks the modules that hold no codewords. */
BitMatrix Version_buildFunctionPattern(Version version);

} // namespace skaldo::qr
