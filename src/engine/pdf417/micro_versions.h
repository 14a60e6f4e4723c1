#pragma once

#include "engine/pdf417/row_address.h"

#include <optional>

namespace skaldo::pdf417 {

/** One of the 34 sizes of MicroPDF417. */
struct MicroVersion {
    int columns;
    int rows;
    int checkCount;
    /** The number of the first row's left pattern, from 1. */
    int leftStart;
    /** How far the pattern numbers are ahead in each further column of patterns. */
    int offset;

    constexpr bool hasCenterPattern() const { return columns > 2; }

    /** The rapNumber of the first row. */
    constexpr int firstAddress(Side side) const
    {
        return inRowAddressCycle(leftStart - 1 + (side == Side::Left ? 0 : hasCenterPattern() ? 2 * offset : offset));
    }

    /** In modules from the left edge. The column after the last is the right pattern. */
    constexpr int columnStart(int column) const
    {
        const bool pastCenter = hasCenterPattern() && column >= columns - 2;
        return (pastCenter ? 2 : 1) * kRowAddressModules + column * kCodewordModules;
    }

    /** In modules, with the stop bar. */
    constexpr int width() const { return columnStart(columns) + kRowAddressModules + 1; }
};

/** The rapNumber at either end of a traced column of patterns; -1 where none was seen. */
struct AddressRange {
    int top = -1;
    int bottom = -1;
};

/** The version with so many columns that fits the ranges best, unless even that is far off. */
std::optional<MicroVersion> MPDF_getVersion(int columns, AddressRange left, AddressRange right);

} // namespace skaldo::pdf417
