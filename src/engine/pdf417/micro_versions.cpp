/*
 * Chooses the MicroPDF417 version whose row count and first row addresses lie nearest to those
 * traced on both sides, among the versions with the given number of columns.
 */
#include "engine/pdf417/micro_versions.h"

#include <cstdlib>

namespace skaldo::pdf417 {
namespace {

// In the order of the fields: {1, 11, 7, 1, 8} has one column, 11 rows, 7 check codewords, left
// patterns from number 1 and an offset of 8.
constexpr MicroVersion MPDF_VERSION_TABLE[] = {
    {1, 11, 7, 1, 8},   {1, 14, 7, 8, 0},    {1, 17, 7, 36, 0},   {1, 20, 8, 19, 0},  {1, 24, 8, 9, 8},
    {1, 28, 8, 25, 8},  {2, 8, 8, 1, 0},     {2, 11, 9, 1, 8},    {2, 14, 9, 8, 0},   {2, 17, 10, 36, 0},
    {2, 20, 11, 19, 0}, {2, 23, 13, 9, 8},   {2, 26, 15, 27, 8},  {3, 6, 12, 1, 0},   {3, 8, 14, 7, 0},
    {3, 10, 16, 15, 0}, {3, 12, 18, 25, 0},  {3, 15, 21, 37, 0},  {3, 20, 26, 1, 16}, {3, 26, 32, 1, 8},
    {3, 32, 38, 21, 8}, {3, 38, 44, 15, 16}, {3, 44, 50, 1, 24},  {4, 4, 8, 47, 24},  {4, 6, 12, 1, 0},
    {4, 8, 14, 7, 0},   {4, 10, 16, 15, 0},  {4, 12, 18, 25, 0},  {4, 15, 21, 37, 0}, {4, 20, 26, 1, 16},
    {4, 26, 32, 1, 8},  {4, 32, 38, 21, 8},  {4, 38, 44, 15, 16}, {4, 44, 50, 1, 24},
};

constexpr float kMaxMisfit = 10; // rows

int rowsIn(AddressRange range)
{
    // Addresses run in a cycle, so a range from 50 to 3 gives -46 until the cycle's length is
    // added.
    const int span = range.bottom - range.top + 1;
    return span < 0 ? span + kRowAddressCount : span;
}

} // namespace

std::optional<MicroVersion> MPDF_getVersion(int columns, AddressRange left, AddressRange right)
{
    const float rows = static_cast<float>(rowsIn(left) + rowsIn(right)) / 2;
    std::optional<MicroVersion> best;
    float bestMisfit = 0;
    for (const MicroVersion& version : MPDF_VERSION_TABLE) {
        const int shift = std::abs(left.top - version.firstAddress(Side::Left)) +
                          std::abs(right.top - version.firstAddress(Side::Right));
        // Ranges 0 to 10 and 8 to 18 fit the first version exactly. The second scores 3 for its
        // rows and 7 + 1 for its starts, 11 in all.
        const float misfit = std::abs(rows - static_cast<float>(version.rows)) + static_cast<float>(shift);
        if (version.columns == columns && (!best || misfit < bestMisfit)) {
            best = version;
            bestMisfit = misfit;
        }
    }
    // If no version has that many columns, best is still empty and is returned as such.
    return bestMisfit <= kMaxMisfit ? best : std::nullopt;
}

} // namespace skaldo::pdf417
