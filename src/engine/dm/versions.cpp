/*
 * Holds the fixed table of symbol sizes and looks sizes up in it by exact match. The table is
 * checked while compiling and never changes, so the span and pointers handed out stay valid for
 * the whole run.
 */
#include "engine/dm/versions.h"

#include <algorithm>

namespace skaldo::dm {
namespace {

// Rows come first and never exceed columns, which isSymbolSize relies on. Data need not divide
// evenly among the blocks: the largest square has 1558 data codewords in 10.
constexpr Version kVersions[] = {
    // Squares
    {10, 10, 8, 8, 3, 5, 1},
    {12, 12, 10, 10, 5, 7, 1},
    {14, 14, 12, 12, 8, 10, 1},
    {16, 16, 14, 14, 12, 12, 1},
    {18, 18, 16, 16, 18, 14, 1},
    {20, 20, 18, 18, 22, 18, 1},
    {22, 22, 20, 20, 30, 20, 1},
    {24, 24, 22, 22, 36, 24, 1},
    {26, 26, 24, 24, 44, 28, 1},
    {32, 32, 14, 14, 62, 36, 1},
    {36, 36, 16, 16, 86, 42, 1},
    {40, 40, 18, 18, 114, 48, 1},
    {44, 44, 20, 20, 144, 56, 1},
    {48, 48, 22, 22, 174, 68, 1},
    {52, 52, 24, 24, 204, 42, 2},
    {64, 64, 14, 14, 280, 56, 2},
    {72, 72, 16, 16, 368, 36, 4},
    {80, 80, 18, 18, 456, 48, 4},
    {88, 88, 20, 20, 576, 56, 4},
    {96, 96, 22, 22, 696, 68, 4},
    {104, 104, 24, 24, 816, 56, 6},
    {120, 120, 18, 18, 1050, 68, 6},
    {132, 132, 20, 20, 1304, 62, 8},
    {144, 144, 22, 22, 1558, 62, 10},
    // Rectangles
    {8, 18, 6, 16, 5, 7, 1},
    {8, 32, 6, 14, 10, 11, 1},
    {12, 26, 10, 24, 16, 14, 1},
    {12, 36, 10, 16, 22, 18, 1},
    {16, 36, 14, 16, 32, 24, 1},
    {16, 48, 14, 22, 49, 28, 1},
    // The rectangular extension. 12 x 48, 24 x 32, 24 x 36 and 26 x 32 are from before its standard, ISO/IEC 21471.
    {8, 48, 6, 22, 18, 15, 1},
    {8, 64, 6, 14, 24, 18, 1},
    {12, 48, 10, 22, 32, 23, 1},
    {12, 64, 10, 14, 43, 27, 1},
    {16, 64, 14, 14, 62, 36, 1},
    {24, 32, 22, 14, 49, 28, 1},
    {24, 36, 22, 16, 55, 33, 1},
    {24, 48, 22, 22, 80, 41, 1},
    {24, 64, 22, 14, 108, 46, 1},
    {26, 32, 24, 14, 52, 32, 1},
    {26, 40, 24, 18, 70, 38, 1},
    {26, 48, 24, 22, 90, 42, 1},
    {26, 64, 24, 14, 118, 50, 1},
};

static_assert(std::ranges::all_of(kVersions,
                                  [](const Version& version) {
                                      // For 52 x 52, 204 + 2 * 42 = 288 = 48 * 48 / 8. The
                                      // division drops spare modules: 12 x 12 maps 100 and fills
                                      // 12 codewords, with 4 left over.
                                      return version.codewords() ==
                                             version.mappingRows() * version.mappingColumns() / 8;
                                  }),
              "the codewords fill the data regions");

} // namespace

std::span<const Version> versions()
{
    return kVersions;
}

// Takes columns first, unlike the table: (18, 8) finds the 8 x 18 entry, (8, 18) gives null.
// Squares hide such a swap.
const Version* findVersion(int columns, int rows)
{
    const auto* version =
        std::ranges::find_if(kVersions, [&](const Version& v) { return v.columns == columns && v.rows == rows; });
    return version != std::end(kVersions) ? version : nullptr;
}

bool isSymbolSize(int columns, int rows)
{
    // Counts of 8 columns and 18 rows are looked up as 18 columns and 8 rows.
    return findVersion(std::max(columns, rows), std::min(columns, rows)) != nullptr;
}

} // namespace skaldo::dm
