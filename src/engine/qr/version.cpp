/*
 * Answers questions about symbol sizes from one table, indexed by version number, with the four
 * Micro QR sizes after the forty QR ones. Alignment centres are derived from the table's spacing
 * and in turn shape the function pattern, which marks the modules that codewords must skip.
 * Version information is decoded by comparing the word read with the valid word of each version
 * that has one.
 */
#include "engine/qr/version.h"

#include "engine/qr/bch.h"
#include "engine/qr/bit_operations.h"

namespace skaldo::qr {
namespace {

// Levels that a row leaves out stay zero, which is how a missing Micro QR level comes to have no
// blocks.
struct VersionRow {
    int totalCodewords;
    /** Modules between alignment patterns. The first gap takes what is left over. */
    int alignmentSpacing;
    // Indexed by ErrorCorrectionLevel. Version 5 at Q has 4 blocks of 18 check codewords, 72 in
    // all; the other 62 of its 134 codewords are data, in two blocks of 15 and two of 16.
    ECBlocks levels[kLevelCount];
};

// ISO/IEC 18004, Table 9 and Annex E.
constexpr VersionRow VERSIONS[kVersionM4] = {
    {26, 0, {{7, 1}, {10, 1}, {13, 1}, {17, 1}}},         // 1
    {44, 12, {{10, 1}, {16, 1}, {22, 1}, {28, 1}}},       // 2
    {70, 16, {{15, 1}, {26, 1}, {18, 2}, {22, 2}}},       // 3
    {100, 20, {{20, 1}, {18, 2}, {26, 2}, {16, 4}}},      // 4
    {134, 24, {{26, 1}, {24, 2}, {18, 4}, {22, 4}}},      // 5
    {172, 28, {{18, 2}, {16, 4}, {24, 4}, {28, 4}}},      // 6
    {196, 16, {{20, 2}, {18, 4}, {18, 6}, {26, 5}}},      // 7
    {242, 18, {{24, 2}, {22, 4}, {22, 6}, {26, 6}}},      // 8
    {292, 20, {{30, 2}, {22, 5}, {20, 8}, {24, 8}}},      // 9
    {346, 22, {{18, 4}, {26, 5}, {24, 8}, {28, 8}}},      // 10
    {404, 24, {{20, 4}, {30, 5}, {28, 8}, {24, 11}}},     // 11
    {466, 26, {{24, 4}, {22, 8}, {26, 10}, {28, 11}}},    // 12
    {532, 28, {{26, 4}, {22, 9}, {24, 12}, {22, 16}}},    // 13
    {581, 20, {{30, 4}, {24, 9}, {20, 16}, {24, 16}}},    // 14
    {655, 22, {{22, 6}, {24, 10}, {30, 12}, {24, 18}}},   // 15
    {733, 24, {{24, 6}, {28, 10}, {24, 17}, {30, 16}}},   // 16
    {815, 24, {{28, 6}, {28, 11}, {28, 16}, {28, 19}}},   // 17
    {901, 26, {{30, 6}, {26, 13}, {28, 18}, {28, 21}}},   // 18
    {991, 28, {{28, 7}, {26, 14}, {26, 21}, {26, 25}}},   // 19
    {1085, 28, {{28, 8}, {26, 16}, {30, 20}, {28, 25}}},  // 20
    {1156, 22, {{28, 8}, {26, 17}, {28, 23}, {30, 25}}},  // 21
    {1258, 24, {{28, 9}, {28, 17}, {30, 23}, {24, 34}}},  // 22
    {1364, 24, {{30, 9}, {28, 18}, {30, 25}, {30, 30}}},  // 23
    {1474, 26, {{30, 10}, {28, 20}, {30, 27}, {30, 32}}}, // 24
    {1588, 26, {{26, 12}, {28, 21}, {30, 29}, {30, 35}}}, // 25
    {1706, 28, {{28, 12}, {28, 23}, {28, 34}, {30, 37}}}, // 26
    {1828, 28, {{30, 12}, {28, 25}, {30, 34}, {30, 40}}}, // 27
    {1921, 24, {{30, 13}, {28, 26}, {30, 35}, {30, 42}}}, // 28
    {2051, 24, {{30, 14}, {28, 28}, {30, 38}, {30, 45}}}, // 29
    {2185, 26, {{30, 15}, {28, 29}, {30, 40}, {30, 48}}}, // 30
    {2323, 26, {{30, 16}, {28, 31}, {30, 43}, {30, 51}}}, // 31
    {2465, 26, {{30, 17}, {28, 33}, {30, 45}, {30, 54}}}, // 32
    {2611, 28, {{30, 18}, {28, 35}, {30, 48}, {30, 57}}}, // 33
    {2761, 28, {{30, 19}, {28, 37}, {30, 51}, {30, 60}}}, // 34
    {2876, 24, {{30, 19}, {28, 38}, {30, 53}, {30, 63}}}, // 35
    {3034, 26, {{30, 20}, {28, 40}, {30, 56}, {30, 66}}}, // 36
    {3196, 26, {{30, 21}, {28, 43}, {30, 59}, {30, 70}}}, // 37
    {3362, 26, {{30, 22}, {28, 45}, {30, 62}, {30, 74}}}, // 38
    {3532, 28, {{30, 24}, {28, 47}, {30, 65}, {30, 77}}}, // 39
    {3706, 28, {{30, 25}, {28, 49}, {30, 68}, {30, 81}}}, // 40
    {5, 0, {{2, 1}}},                                     // M1
    {10, 0, {{5, 1}, {6, 1}}},                            // M2
    {17, 0, {{6, 1}, {8, 1}}},                            // M3
    {24, 0, {{8, 1}, {10, 1}, {14, 1}}},                  // M4
};

// Of degree 12, so twelve check bits follow the six bits of the version number, eighteen in all.
constexpr std::uint32_t kVersionGenerator = 0x1F25;

/** The row and the column of the timing patterns, on which the first alignment patterns lie. */
constexpr int kTimingLine = kFinderSize - 1;

// The number must lie between 1 and 44, as nothing checks it here. M1, number 41, is at index 40.
const VersionRow& rowOf(Version version)
{
    return VERSIONS[version.number - 1];
}

} // namespace

// Counts back from the far edge in equal steps, so the irregular gap falls after the timing line.
// Version 32 is 145 modules across with a spacing of 26: 138 - 4 * 26 = 34, then 60, 86, 112 and
// 138, with 6 in front.
std::vector<int> Version::alignmentCenters() const
{
    constexpr int kVersionsPerCenter = 7;

    const int spacing = rowOf(*this).alignmentSpacing;
    // Version 1 and the Micro QR sizes have no alignment patterns. Without this return, version 1
    // would get centres at 6 and 14.
    if (spacing == 0)
        return {};
    std::vector<int> centers{kTimingLine};
    for (int remaining = number / kVersionsPerCenter; remaining >= 0; --remaining)
        centers.push_back(dimension() - kFinderSize - remaining * spacing);
    return centers;
}

int Version::totalCodewords() const
{
    return rowOf(*this).totalCodewords;
}

// No two versions share a dimension: Micro QR takes 11, 13, 15 and 17, and QR starts at 21 and
// goes up in fours. So 13 gives M2, and 23 gives nothing.
std::optional<Version> Version_getProvisionalVersionForDimension(int dimension)
{
    for (Version version; version.number <= kVersionM4; ++version.number) {
        if (version.dimension() == dimension)
            return version;
    }
    return std::nullopt;
}

ECBlocks Version_getECBlocksForLevel(Version version, ErrorCorrectionLevel level)
{
    return rowOf(version).levels[static_cast<int>(level)];
}

std::optional<Version> Version_decodeVersionInformation(std::uint32_t word)
{
    // Valid words differ in at least eight bits, so only one can be this close.
    for (Version version{kMaxVersion}; version.hasVersionInformation(); --version.number) {
        // A word three bits away from one valid word is still at least five away from any other.
        if (numBitsDiffering(word, bchEncode(version.number, kVersionGenerator)) <= kMaxWrongBits)
            return version;
    }
    return std::nullopt;
}

// What stays unmarked is room for codewords. Version 1 has 441 modules, of which 81 + 72 + 72
// belong to the corners and 8 more to the timing lines, leaving 208 for its 26 codewords of 8
// bits.
BitMatrix Version_buildFunctionPattern(Version version)
{
    constexpr int kSeparated = kFinderSize + 1;
    constexpr int kWithFormat = kSeparated + 1;
    constexpr int kAlignmentSize = 5;

    const int size = version.dimension();
    const int timing = version.isMicro() ? 0 : kTimingLine;
    BitMatrix pattern(size, size);
    // Swapping x with y and width with height reflects the area in the main diagonal, so the top
    // right block also gives the bottom left one.
    const auto markWithMirrorImage = [&](const RectI& area) {
        BitMatrix_setRegion(pattern, area);
        BitMatrix_setRegion(pattern, {area.top, area.left, area.height, area.width});
    };

    // Seven modules of finder, one of separator and one of format information make nine. Micro QR
    // has just this one corner.
    BitMatrix_setRegion(pattern, {0, 0, kWithFormat, kWithFormat});
    if (!version.isMicro())
        markWithMirrorImage({size - kSeparated, 0, kSeparated, kWithFormat});

    const auto centers = version.alignmentCenters();
    for (const int y : centers) {
        for (const int x : centers) {
            // Only the corners are marked so far, so a marked centre means a finder is there.
            // Version 2 has centres 6 and 18, and of the four pairs only (18, 18) gets a pattern.
            const bool onFinder = pattern.get(x, y);
            if (!onFinder)
                BitMatrix_setRegion(pattern,
                                    {x - kAlignmentSize / 2, y - kAlignmentSize / 2, kAlignmentSize, kAlignmentSize});
        }
    }

    // The timing lines must come after the alignment patterns. Marked earlier, they would make
    // centres on row or column 6, such as (22, 6) in version 7, look like finders and go without
    // their pattern.
    markWithMirrorImage({0, timing, size, 1});
    if (version.hasVersionInformation())
        markWithMirrorImage({size - kSeparated - 3, 0, 3, kTimingLine});
    return pattern;
}

} // namespace skaldo::qr
